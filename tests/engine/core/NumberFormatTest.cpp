// Numbers written for people and for the game to read back: plain decimal, shortest digits.
#include "engine/core/NumberFormat.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace ft
{
namespace
{
TEST(NumberFormat, PlainDecimalWithTheShortestDigits)
{
    // Values are passed as floats, so 0.1f has to be shortened as a float; widened to double
    // first, it would need many more digits. Negative zero loses its sign.
    struct Case
    {
        float value;
        const char* text;
    } const cases[] = {
        {6.0f, "6"},
        {0.1f, "0.1"},
        {-2.5f, "-2.5"},
        {100000.0f, "100000"},
        {123456.0f, "123456"},
        {1e7f, "10000000"},
        {-3e6f, "-3000000"},
        {0.0001f, "0.0001"},
        {0.00001f, "0.00001"},
        {1.5e-7f, "0.00000015"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatNumber(c.value), c.text);
    }
    // Doubles go through the same rules with their own precision.
    EXPECT_EQ(FormatNumber(100000.0), "100000");
    EXPECT_EQ(FormatNumber(0.0001), "0.0001");
    EXPECT_EQ(FormatNumber(0.1), "0.1");
}

TEST(NumberFormat, EveryFloatReadsBackExactlyAndNeverInExponentForm)
{
    // Powers of ten and their neighbours across the whole range, and the extremes.
    std::vector<float> values = {std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::denorm_min(), 1.0f / 3.0f, 16777217.0f};
    // Starts below the smallest normal float, so subnormal values are covered, and ends at the
    // largest power of ten a float can hold.
    for (int e = -40; e <= 38; ++e)
    {
        const float p = std::pow(10.0f, static_cast<float>(e));
        // At 1e38 the product with 7 overflows to minus infinity, so the text "-inf" has to read
        // back too.
        values.insert(values.end(), {p, std::nextafter(p, 0.0f), std::nextafter(p, INFINITY), -p * 7.0f});
    }
    for (float v : values)
    {
        const std::string text = FormatNumber(v);
        SCOPED_TRACE(text);
        EXPECT_EQ(text.find_first_of("eE"), std::string::npos);
        float back = 0.0f;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(ec, std::errc());
        // Parsing has to use up the whole text; from_chars would otherwise accept a valid start
        // and ignore what follows.
        EXPECT_EQ(end, text.data() + text.size());
        EXPECT_EQ(back, v);
    }
}
} // namespace
} // namespace ft
