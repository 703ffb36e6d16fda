/*
 * Rounds, scales and raises numbers, and turns an extended value into a ten-byte image and back.
 * Power hands whole exponents to IntPower and uses logarithms for the rest. The two byte routines
 * share one layout and must change together; they work by shifts, frexp and ldexp, so the host's
 * byte order does not matter.
 */
#include "platform/rtl/RtlMath.h"

#include <cfenv>
#include <cstdlib>
#include <cstring>

Int64 Round(Extended x)
{
    // Rounds with the current mode, which is round-to-nearest-even. rint gives the same value as
    // nearbyint without saving and restoring the floating-point environment around it, which
    // costs more than the rounding; the program reads no floating-point exception flags.
    return static_cast<Int64>(std::rint(x));
}

Int64 Trunc(Extended x) { return static_cast<Int64>(std::trunc(x)); }
Extended Int(Extended x) { return std::trunc(x); }
Extended Frac(Extended x) { return x - std::trunc(x); }
Extended Sqr(Extended x) { return x * x; }

Integer MulDiv(Integer a, Integer b, Integer c)
{
    if (c == 0) return -1;
    Int64 num = static_cast<Int64>(a) * b;
    Int64 q = num / c;
    // The remainder takes the sign of num, hence the magnitudes below: -7 * 1 / 2 gives q = -3, r
    // = -1, then -4.
    Int64 r = num % c;
    // Halves round away from zero.
    if (2 * std::llabs(r) >= std::llabs(static_cast<Int64>(c))) q += ((num < 0) != (c < 0)) ? -1 : 1;
    return static_cast<Integer>(q);
}

Extended IntPower(Extended base, int exponent)
{
    unsigned n = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    Extended result = 1.0L;
    Extended b = base;
    // Squares b once per exponent bit: for 5 (binary 101) result takes b, skips b^2, then takes
    // b^4.
    while (n != 0) {
        if (n & 1u) result *= b;
        b *= b;
        n >>= 1;
    }
    return exponent < 0 ? 1.0L / result : result;
}

Extended Power(Extended base, Extended exponent)
{
    if (exponent == 0.0L) return 1.0L;
    if (base == 0.0L && exponent > 0.0L) return 0.0L;
    // The symmetric bound lets IntPower negate the exponent within int.
    if (Frac(exponent) == 0.0L && std::fabs(exponent) <= 2147483647.0L) return IntPower(base, static_cast<int>(exponent));
    return std::exp(exponent * std::log(base));
}

Extended Log10(Extended x) { return std::log10(x); }

void ExtendedToBytes(Extended value, Byte out[10])
{
    std::memset(out, 0, 10);
    // signbit also catches -0.0, which a comparison with zero would miss.
    bool negative = std::signbit(value);
    UInt64 mantissa = 0;
    unsigned exponent = 0;
    if (std::isnan(value)) {
        exponent = 0x7FFF;
        mantissa = 0xC000000000000000ULL;
    } else if (std::isinf(value)) {
        exponent = 0x7FFF;
        mantissa = 0x8000000000000000ULL;
    } else if (value != 0.0L) {
        int e;
        Extended m = std::frexp(std::fabs(value), &e);  // m in [0.5, 1)
        // frexp's m is half the usual 1.x significand, hence e - 1: 1.0 gives m = 0.5, e = 1,
        // biased 16383 and mantissa 2^63.
        int biased = e - 1 + 16383;
        if (biased <= 0) {
            // Denormal: exponent field 0, mantissa scaled by 2^-16382.
            mantissa = static_cast<UInt64>(std::ldexp(std::fabs(value), 16382 + 63));
            exponent = 0;
        } else {
            mantissa = static_cast<UInt64>(std::ldexp(m, 64));
            exponent = static_cast<unsigned>(biased);
        }
    }
    for (int i = 0; i < 8; ++i) out[i] = static_cast<Byte>(mantissa >> (8 * i));
    unsigned se = exponent | (negative ? 0x8000u : 0u);
    out[8] = static_cast<Byte>(se & 0xFF);
    out[9] = static_cast<Byte>(se >> 8);
}

Extended ExtendedFromBytes(const Byte in[10])
{
    UInt64 mantissa = 0;
    for (int i = 0; i < 8; ++i) mantissa |= static_cast<UInt64>(in[i]) << (8 * i);
    unsigned se = in[8] | (static_cast<unsigned>(in[9]) << 8);
    bool negative = (se & 0x8000u) != 0;
    int exponent = static_cast<int>(se & 0x7FFF);
    Extended value;
    if (exponent == 0x7FFF) {
        // The shift drops the explicit integer bit, so infinity leaves 0 and a NaN does not.
        value = (mantissa << 1) == 0 ? HUGE_VALL : NAN;
    } else if (exponent == 0) {
        // Field 0 scales as field 1 does; a zero mantissa stays zero and gets its sign back below.
        value = std::ldexp(static_cast<Extended>(mantissa), -16382 - 63);
    } else {
        value = std::ldexp(static_cast<Extended>(mantissa), exponent - 16383 - 63);
    }
    return negative ? -value : value;
}
