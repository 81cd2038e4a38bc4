// Window tests act as a user with every right unless a test says otherwise: the program answers
// no access when no rights are installed, so each test starts with an all-open rights query.
// Linked as an object library into the test programs that open windows.
#include "Z72.Finestres.h"

#include <gtest/gtest.h>

namespace {

void InstallaDretsOberts()
{
    SetConsultaNivellAcces([](int) { return AcTotal; });
}

class DretsObertsACadaProva : public ::testing::EmptyTestEventListener {
    // Before the fixture's SetUp, so a test that installs its own rights keeps them; a test
    // that cleared them in its TearDown leaves the next one open again.
    void OnTestStart(const ::testing::TestInfo&) override { InstallaDretsOberts(); }
};

const bool registrat = [] {
    InstallaDretsOberts();
    ::testing::UnitTest::GetInstance()->listeners().Append(new DretsObertsACadaProva);
    return true;
}();

}  // namespace
