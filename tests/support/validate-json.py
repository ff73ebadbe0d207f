#!/usr/bin/env python3
"""validate-json.py SCHEMA FILE...: checks the schema itself, then every file against it.

Prints one line per fault, "FILE: /json/path: message" (for a fault under anyOf or if/then, the
closest cause too), and exits 1 when there was any; 0 when every file holds.
"""
import json
import sys

from jsonschema import Draft202012Validator
from jsonschema.exceptions import best_match


def pointer(error):
    return "/" + "/".join(str(part) for part in error.absolute_path)


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        schema = json.load(f)
    Draft202012Validator.check_schema(schema)
    validator = Draft202012Validator(schema)
    faults = 0
    for name in sys.argv[2:]:
        with open(name, encoding="utf-8") as f:
            document = json.load(f)
        for error in sorted(validator.iter_errors(document), key=lambda e: list(map(str, e.absolute_path))):
            faults += 1
            line = f"{name}: {pointer(error)}: {error.message}"
            if error.context:
                cause = best_match(error.context)
                line += f" (closest: {pointer(cause)}: {cause.message})"
            print(line)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
