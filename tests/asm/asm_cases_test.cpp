// The case tables of tests/asm/data: every line assembled, compared with its
// expectation, and every failing row named by file and line.
#include <gtest/gtest.h>

#include <string>

#include "asm/case_file.h"

namespace vorn::assembler::testing {
namespace {

class AsmCaseTable : public ::testing::TestWithParam<std::string> {};

TEST_P(AsmCaseTable, EveryRowAssemblesAsExpected) {
  const std::vector<AsmCase> cases = ReadCases(std::string(VORN_TEST_DATA) + "/" + GetParam(), GetParam());
  ASSERT_FALSE(cases.empty()) << "no cases in " << GetParam();
  for (const AsmCase& c : cases) {
    const std::string actual = ResultText(AssembleText(c.line, c.target));
    EXPECT_EQ(actual, c.expected) << c.where << ": \"" << c.line << "\" in " << c.target.code_size << "-bit code at "
                                  << std::hex << c.target.address;
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, AsmCaseTable,
                         ::testing::Values("parser.txt", "encoders.txt", "classes.txt", "mends.txt", "long_mode.txt",
                                           "later.txt"),
                         [](const ::testing::TestParamInfo<std::string>& table) {
                           return table.param.substr(0, table.param.find('.'));
                         });

}  // namespace
}  // namespace vorn::assembler::testing
