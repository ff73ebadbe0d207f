// The float functions of the C library, computed through its double ones and rounded: glibc and
// the browser build's musl give float results that differ in the last bit now and then, which a
// physics step turns into a different game. In double, each is within an ulp of the true value,
// so rounded to float they agree but for a chance of about one in half a billion. The program's
// own definitions take the place of the C library's, for Bullet too.
#include <cmath>

extern "C" {
float sinf(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
float cosf(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
float tanf(float x) { return static_cast<float>(std::tan(static_cast<double>(x))); }
float asinf(float x) { return static_cast<float>(std::asin(static_cast<double>(x))); }
float acosf(float x) { return static_cast<float>(std::acos(static_cast<double>(x))); }
float atanf(float x) { return static_cast<float>(std::atan(static_cast<double>(x))); }
float atan2f(float y, float x) { return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x))); }
float powf(float x, float y) { return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(y))); }
float logf(float x) { return static_cast<float>(std::log(static_cast<double>(x))); }
float expf(float x) { return static_cast<float>(std::exp(static_cast<double>(x))); }
}
