#pragma once

#include <vector>

/// One key of a `Curve`: a value at a time, with the slopes (value per unit of time) by which
/// the curve arrives at the key and leaves it.
struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    bool operator==(const CurveKey&) const = default;
};

/// A keyframed curve of one float over time: cubic Hermite segments between keys, so each
/// segment meets its keys' values and tangents. Before the first key it holds the first value
/// and after the last key the last value; with no keys it is 0 everywhere.
class Curve {
public:
    Curve() = default;
    /// Keys in any order; they are kept sorted by time. Of two keys at one time the later one
    /// given wins from that time on (a step).
    explicit Curve(std::vector<CurveKey> keys);
    /// A curve that is `value` everywhere.
    static Curve constant(float value);

    /// The curve's value at `time`; a non-finite time gives the nearer end's value (NaN the first).
    float evaluate(float time) const;
    const std::vector<CurveKey>& keys() const { return keys_; }

    bool operator==(const Curve&) const = default;

private:
    std::vector<CurveKey> keys_;
};
