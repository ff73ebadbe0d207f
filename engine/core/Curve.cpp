/*
 * Evaluates a keyframed curve by finding the two keys around a time and blending their values and
 * tangents, relying on the order the constructor sets up.
 */
#include "engine/core/Curve.h"

#include <algorithm>

Curve::Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
    // The sort must be stable, so that keys at one time stay in the order given.
    std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

Curve Curve::constant(float value) { return Curve({CurveKey{0, value, 0, 0}}); }

float Curve::evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (!(time > keys_.front().time)) return keys_.front().value;  // NaN lands here too
    if (time >= keys_.back().time) return keys_.back().value;
    // The first key after `time`; the segment runs from the key before it.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const CurveKey& k) { return t < k.time; });
    // The early returns above ensure a key on both sides, with a.time <= time < b.time, so `span`
    // is never zero.
    const CurveKey& a = *(next - 1);
    const CurveKey& b = *next;
    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, hence the factor `span`. Flat keys of value 0 at time
    // 0 and 10 at time 2 give 5 at time 1.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}
