// The --look option of the command line.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace ft
{
// Parses argument lists and checks the options that come back, or the exact error text when the
// result is empty. The look is an empty string by default, and an unknown value and a missing one
// give different messages.
TEST(LookOption, PixelIsTheOneLookAndAnythingElseIsABadOption)
{
    std::string error;
    auto plain = ParseCommandLine({"--level", "levels/demo.json"}, error);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->look, "") << "the normal look unless asked";
    auto pixel = ParseCommandLine({"--look", "pixel", "--width", "2400"}, error);
    ASSERT_TRUE(pixel) << error;
    EXPECT_EQ(pixel->look, "pixel");
    EXPECT_EQ(pixel->width, 2400);

    EXPECT_FALSE(ParseCommandLine({"--look", "sepia"}, error));
    EXPECT_EQ(error, "--look takes pixel");
    EXPECT_FALSE(ParseCommandLine({"--look"}, error));
    EXPECT_EQ(error, "--look needs a value");
    EXPECT_NE(std::string(UsageLine()).find("[--look pixel]"), std::string::npos);
}
} // namespace ft
