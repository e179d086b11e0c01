/*
 * These tests check an object that sets an environment variable while the application is being
 * created and afterwards restores what the user had. Each case puts the user's choice in place
 * before the object exists, then looks at the variable during its life and after release, whether
 * called directly or by the destructor.
 */
#include "framework/plainxpainting.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <optional>

namespace kivora {
namespace {

std::optional<QByteArray> environmentValue()
{
    // qgetenv gives an empty array for an unset variable too, so being set is asked separately.
    if (!qEnvironmentVariableIsSet(PlainXPainting::environmentName()))
        return std::nullopt;
    return qgetenv(PlainXPainting::environmentName());
}

void setEnvironment(const std::optional<QByteArray> &value)
{
    if (value)
        qputenv(PlainXPainting::environmentName(), *value);
    else
        qunsetenv(PlainXPainting::environmentName());
}

struct PaintingCase {
    const char *name;
    std::optional<QByteArray> usersChoice;
    std::optional<QByteArray> whileCreating;
};

class PlainXPaintingCases : public testing::TestWithParam<PaintingCase>
{
protected:
    void SetUp() override { setEnvironment(GetParam().usersChoice); }
    void TearDown() override { setEnvironment(std::nullopt); }
};

TEST_P(PlainXPaintingCases, AsksWhileTheApplicationIsCreatedAndLeavesTheUsersChoice)
{
    PlainXPainting painting;
    EXPECT_EQ(environmentValue(), GetParam().whileCreating);
    painting.release();
    EXPECT_EQ(environmentValue(), GetParam().usersChoice);
}

TEST_P(PlainXPaintingCases, GoingOutOfScopeReleasesToo)
{
    {
        PlainXPainting painting;
    }
    EXPECT_EQ(environmentValue(), GetParam().usersChoice);
}

// Only an unset variable is given "1" for the time being; a value the user chose, even "0", stays
// untouched throughout.
INSTANTIATE_TEST_SUITE_P(
    Choices, PlainXPaintingCases,
    testing::Values(PaintingCase{"nobody_chose", std::nullopt, QByteArray("1")},
                    PaintingCase{"user_set_it_to_zero", QByteArray("0"), QByteArray("0")},
                    PaintingCase{"user_chose_plain", QByteArray("1"), QByteArray("1")}),
    [](const testing::TestParamInfo<PaintingCase> &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kivora
