// The rules a caller may add to the assembly: a fixed model and warnings as errors. The
// defaults leave every report as the window shows it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assembler/Assembler.h"
#include "tests/assembler/AssemblerTestSupport.h"

namespace tavrin::test {
namespace {

constexpr CpuModel k00 = CpuModel::M6800;
constexpr CpuModel k11 = CpuModel::M6811;

Assembled assembleWith(std::string_view source, CpuModel model, AssemblyOptions options) {
  Assembled a;
  a.state->cpuModel = model;
  a.result = assemble(source, *a.state, options);
  return a;
}

TEST(AssemblyOptions, FixedModelRefusesACpuLineThatPicksAnother) {
  struct Row {
    const char* source;
    CpuModel model;
    int line;          // 0: assembles
    const char* quoted;
  };
  const Row rows[] = {
      {" nop\n .cpu 6800\n ldaa #1\n", k11, 2, "6800"},
      {" .cpu 6811\n", k00, 1, "6811"},
      // Any number but 6811 picks the M6800, as the directive reads it.
      {" nop\n\n .cpu 1234\n", k11, 3, "1234"},
      // Naming the model the assembly started with is no change.
      {" .cpu 6811\n ldy #1\n", k11, 0, ""},
      {" .cpu 6800\n .cpu 6802\n", k00, 0, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.source);
    const Assembled a = assembleWith(r.source, r.model, {.fixedModel = true});
    if (r.line == 0) {
      EXPECT_TRUE(a.result.success) << a.result.output;
      EXPECT_EQ(a.state->cpuModel, r.model);
      continue;
    }
    EXPECT_FALSE(a.result.success);
    const char* fixed = r.model == k11 ? "CPU model fixed at M6811:" : "CPU model fixed at M6800:";
    EXPECT_EQ(a.result.output, std::string(kStart) + lineReport(r.line, fixed, r.quoted));
    EXPECT_EQ(a.result.selectLine, r.line - 1);
    EXPECT_EQ(a.state->cpuModel, r.model);
  }
  // Without the option the line changes the model, as always.
  const Assembled free = assembleText(" nop\n .cpu 6800\n", k11);
  EXPECT_TRUE(free.result.success);
  EXPECT_EQ(free.state->cpuModel, k00);
}

TEST(AssemblyOptions, WarningsAreListedAndMayEndTheAssembly) {
  const char* const source = " nop\n nop 5\n ldaa #1\n tab x\n";
  const Assembled listed = assembleText(source, k11);
  ASSERT_TRUE(listed.result.success);
  ASSERT_EQ(listed.result.warnings.size(), 2u);
  EXPECT_EQ(listed.result.warnings[0].line, 2);
  EXPECT_EQ(listed.result.warnings[0].message, "Data ignored: Inherent instruction");
  EXPECT_EQ(listed.result.warnings[0].quoted, "nop");
  EXPECT_EQ(warningText(listed.result.warnings[1]), "Warning at line 4: Data ignored: Inherent instruction 'tab'");

  // As an error: the first warning ends the assembly with the report it always had.
  const Assembled strict = assembleWith(source, k11, {.warningsAreErrors = true});
  EXPECT_FALSE(strict.result.success);
  EXPECT_TRUE(strict.result.warnings.empty());
  EXPECT_EQ(strict.result.output,
            std::string(kStart) + lineReport(2, "Data ignored: Inherent instruction", "nop"));
  EXPECT_EQ(strict.result.selectLine, 1);

  // A clean source has none either way.
  EXPECT_TRUE(assembleText(" nop\n", k11).result.warnings.empty());
  EXPECT_TRUE(assembleWith(" nop\n", k11, {.warningsAreErrors = true}).result.success);
}

}  // namespace
}  // namespace tavrin::test
