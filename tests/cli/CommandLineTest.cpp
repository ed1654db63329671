// The runner's command line: what is an option, a value, a FILE or a command, and the
// messages for values it cannot use, each naming the option, the text and the range.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/CliSupport.h"

using tavrin::test::cli;
using tavrin::test::lines;
using tavrin::test::ProcessResult;
using tavrin::test::TempFile;

namespace {

bool mentions(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(CommandLine, UnusableArgumentsAreUsageErrors) {
  TempFile program("        nop\n");
  const std::string& p = program.path();
  struct Row {
    std::vector<std::string> args;
    const char* mentions;
  };
  const Row rows[] = {
      // A word with one dash is an option, and one that no command has is unknown.
      {{"run", "-x", p}, "unknown option -x"},
      {{"run", p, "-x"}, "unknown option -x"},
      {{"-x"}, "unknown option -x"},
      {{"asm", "--steps", "5", p}, "unknown option --steps"},
      {{"run", "--steps"}, "option --steps needs a value"},
      {{"run", p, "--", "b.asm"}, "more than one FILE given"},
      // Numbers: too big, too small, not numbers, each with the range it must lie in.
      {{"run", "--steps", "99999999999999999999", p}, "99999999999999999999 is too big (at most 18446744073709551615)"},
      {{"run", "--steps", "-1", p}, "'-1' is not a whole number"},
      {{"run", "--irq-at", "0", p}, "--irq-at 0: the step must be at least 1"},
      {{"run", "--nmi-at", "0", p}, "--nmi-at 0: the step must be at least 1"},
      {{"run", "--set", "A=256", p}, "256 is too big (0 to $FF)"},
      {{"run", "--set", "X=$10000", p}, "$10000 is too big (0 to $FFFF)"},
      {{"run", "--set", "B=-1", p}, "-1 is too small (0 to $FF)"},
      {{"run", "--pc", "$12345", "--image", p}, "--pc $12345: $12345 is too big (0 to $FFFF)"},
      {{"run", "--break-at", "70000", p}, "--break-at 70000: 70000 is too big (0 to $FFFF)"},
      {{"run", "--break-at", "start", p}, "'start' is not a number"},
      {{"run", "--break", "pc=$1G", p}, "'$1G' is not a number"},
      {{"run", "--memory", "$40:65537", p}, "65537 is too big (0 to 65536)"},
      {{"run", "--poke", "$40", p}, "--poke takes ADDR=BYTE[,BYTE...], not '$40'"},
      {{"run", "--poke", "$40=300", p}, "300 is too big (0 to $FF)"},
      {{"run", "--poke", "$40=1,,2", p}, "'' is not a number"},
      {{"run", "--poke", "$FFFF=1,2", p}, "--poke $FFFF=1,2 runs past 0xFFFF"},
      {{"run", "--poke", "$10000=1", p}, "$10000 is too big (0 to $FFFF)"},
      // What each command needs.
      {{"disasm", "--from", "$20", "--to", "$10", p}, "--to $10 lies below --from $20"},
      {{"disasm", "--image", p}, "--from"},
      {{"disasm", "--to", "$10", p}, "--to goes with --from"},
      {{"debug", "-"}, "--script"},
      {{"debug", "--pc", "$100", p}, "--pc goes with --image"},
      {{"check", "exercise.toml"}, "at least one PROGRAM"},
      {{"check", "-j", "0", "exercise.toml", p}, "-j 0: 0 is too small (at least 1)"},
      {{"help", "frob"}, "unknown command 'frob'"},
      {{"reference", "extra"}, "unexpected argument 'extra'"},
  };
  for (const Row& r : rows) {
    const ProcessResult result = cli(r.args);
    EXPECT_EQ(result.status, 2) << r.mentions;
    EXPECT_TRUE(mentions(result.err, r.mentions)) << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
  }
}

TEST(CommandLine, ValuesAfterAnEqualsSignAndFilesAfterTwoDashes) {
  TempFile program("        inca\n        inca\n        inca\n");
  // --opt=value is the same as --opt value, and the options may follow the FILE.
  const ProcessResult equals = cli({"run", program.path(), "--steps=2", "--set=B=$7F"});
  EXPECT_EQ(equals.status, 3);
  EXPECT_EQ(lines(equals.out).back(), "PC=0002 IR=004C A=02 B=7F X=0000 Y=0000 SP=F000 CCR=C0");

  // After "--" a word with a leading dash is a FILE.
  const ProcessResult dashes = cli({"run", "--", "-no-such-file.asm"});
  EXPECT_EQ(dashes.status, 2);
  EXPECT_TRUE(mentions(dashes.err, "cannot read -no-such-file.asm")) << dashes.err;
}

TEST(CommandLine, EachCommandHasItsOwnHelp) {
  struct Row {
    std::vector<std::string> args;
    std::vector<const char*> mentions;
  };
  const Row rows[] = {
      {{"--help"}, {"tavrin-cli asm", "tavrin-cli run", "tavrin-cli disasm", "tavrin-cli debug", "tavrin-cli check",
                    "tavrin-cli reference", "--poke", "--stop-on-loop", "--strict-cpu", "--werror"}},
      {{"help"}, {"tavrin-cli debug"}},
      {{"run", "--help"}, {"Usage: tavrin-cli run", "--poke ADDR=BYTE[,BYTE...]", "--break-at ADDR", "255 HCF"}},
      {{"help", "run"}, {"Usage: tavrin-cli run", "--keys TEXT"}},
      {{"disasm", "-h"}, {"Usage: tavrin-cli disasm", "--from ADDR", "--to ADDR"}},
      {{"debug", "--help"}, {"Usage: tavrin-cli debug", "--script FILE", "s[tep] [N]", "b[ack] [N]"}},
      {{"check", "--help"}, {"Usage: tavrin-cli check", "-j,--jobs N", "--junit FILE", "--json FILE"}},
      {{"asm", "--help"}, {"Usage: tavrin-cli asm", "--listing"}},
  };
  for (const Row& r : rows) {
    const ProcessResult result = cli(r.args);
    EXPECT_EQ(result.status, 0) << r.args.front();
    for (const char* part : r.mentions) EXPECT_TRUE(mentions(result.out, part)) << part << "\n" << result.out;
  }
  // A command's help lists its own options only.
  EXPECT_FALSE(mentions(cli({"asm", "--help"}).out, "--trace"));
}

// Counts on the command line take the notations the help names, like every other number.
TEST(CommandLine, CountsTakeEveryNotation) {
  TempFile program("        inca\n        inca\n        inca\n");
  // An IRQ before instruction 2 (an NMI likewise) leads to a handler that loads B and
  // waits on itself: one INCA ran before it.
  TempFile interrupted(
      "        .org $100\n"
      "start   inca\n"
      "        inca\n"
      "        inca\n"
      "        .org $200\n"
      "handler ldab #$55\n"
      "here    bra here\n"
      "        .setw $FFF8,handler\n"
      "        .setw $FFFC,handler\n"
      "        .setw $FFFE,start\n");
  const std::string exercise = TAVRIN_EXAMPLES "/exercises/sum.toml";
  const std::string solution = TAVRIN_EXAMPLES "/exercises/sum_correct.asm";
  for (const char* two : {"2", "$2", "0x2", "%10"}) {
    SCOPED_TRACE(two);
    const ProcessResult steps = cli({"run", "--steps", two, program.path()});
    EXPECT_EQ(steps.status, 3) << steps.err;
    EXPECT_EQ(lines(steps.out).back(), "PC=0002 IR=004C A=02 B=00 X=0000 Y=0000 SP=F000 CCR=C0");
    for (const char* option : {"--irq-at", "--nmi-at"}) {
      const ProcessResult p = cli({"run", "--stop-on-loop", option, two, interrupted.path()});
      EXPECT_EQ(p.status, 0) << option << " " << p.err;
      EXPECT_EQ(p.err, "stopped: jump to itself at 0202\n") << option;
      EXPECT_TRUE(mentions(lines(p.out).back(), " A=01 B=55 ")) << option << " " << p.out;
    }
    EXPECT_EQ(cli({"check", "-j", two, exercise, solution}).status, 0);
  }
  struct Row {
    std::vector<std::string> args;
    const char* mentions;
  };
  const Row rows[] = {
      {{"run", "--steps", "$", program.path()}, "--steps $: '$' is not a whole number"},
      {{"run", "--steps", "0x1G", program.path()}, "--steps 0x1G: '0x1G' is not a whole number"},
      {{"run", "--steps", "%102", program.path()}, "--steps %102: '%102' is not a whole number"},
      {{"run", "--steps", "$10000000000000000", program.path()},
       "$10000000000000000 is too big (at most 18446744073709551615)"},
      {{"run", "--irq-at", "$0", program.path()}, "--irq-at $0: the step must be at least 1"},
      {{"run", "--nmi-at", "%0", program.path()}, "--nmi-at %0: the step must be at least 1"},
      {{"check", "-j", "0x0", exercise, solution}, "-j 0x0: 0x0 is too small (at least 1)"},
      {{"check", "-j", "$1001", exercise, solution}, "-j $1001: $1001 is too big (at most 4096)"},
  };
  for (const Row& r : rows) {
    const ProcessResult result = cli(r.args);
    EXPECT_EQ(result.status, 2) << r.mentions;
    EXPECT_TRUE(mentions(result.err, r.mentions)) << result.err;
  }
  // The largest count there is still reads.
  EXPECT_EQ(cli({"run", "--steps", "$FFFFFFFFFFFFFFFF", program.path()}).status, 0);
}

// A break condition no machine can meet is refused with the reason, and so is a
// register the model lacks, in the words the console and exercise files use.
TEST(CommandLine, ValuesThatCanNeverMatchAreRefused) {
  TempFile program("        nop\n        nop\n");
  const std::string& p = program.path();
  struct Row {
    std::vector<std::string> args;
    const char* mentions;  // nullptr: accepted
  };
  const Row rows[] = {
      {{"run", "--break", "a=256", p}, "--break a=256: A holds 0 to $FF, so 256 can never match"},
      {{"run", "--break", "B=$100", p}, "--break B=$100: B holds 0 to $FF, so $100 can never match"},
      {{"run", "--break", "line=0", p}, "--break line=0: source lines count from 1, so line 0 can never match"},
      {{"run", "--break", "line=3", p}, "--break LINE=3: line 3 has no code, so it can never match"},
      {{"run", "--break", "pc=$", p}, "bad value in --break pc=$: '$' is not a number"},
      {{"run", "--cpu", "6800", "--set", "Y=1", p}, "--set Y=1: the M6800 has no Y register"},
      {{"run", "--set", "y=1", "--cpu", "6800", p}, "--set y=1: the M6800 has no Y register"},
      {{"run", "--break", "a=$FF", p}, nullptr},
      {{"run", "--break", "b=0", p}, nullptr},
      {{"run", "--break", "line=2", p}, nullptr},
      {{"run", "--break", "pc=$FFFF", p}, nullptr},
      {{"run", "--break", "sp=0", p}, nullptr},
      {{"run", "--break", "x=$FFFF", p}, nullptr},
      {{"run", "--break", "mem=$FFFF", p}, nullptr},
      {{"run", "--set", "Y=1", p}, nullptr},
  };
  for (const Row& r : rows) {
    const ProcessResult result = cli(r.args);
    std::string options;
    for (std::size_t i = 1; i + 1 < r.args.size(); ++i) options += r.args[i] + " ";
    SCOPED_TRACE(options);
    if (r.mentions == nullptr) {
      EXPECT_EQ(result.status, 0) << result.err;
      continue;
    }
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(mentions(result.err, r.mentions)) << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
  }
}
