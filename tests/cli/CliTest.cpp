// The headless runner, run as a user runs it: as a process, checking its output and
// exit status.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/cli/CliSupport.h"

using tavrin::test::cli;
using tavrin::test::lines;
using tavrin::test::ProcessResult;
using tavrin::test::TempFile;

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

const char* const kOk = "Assembling program... \nSyntax Check: OK\n";

// Adds 2 and 3 into A and stores it at $40, then runs off its end.
const char* const kAddProgram =
    "; adds two numbers\n"
    "        .org $100\n"
    "start   ldaa #2\n"
    "        adda #3\n"
    "        staa $40\n"
    "        .setw $FFFE,start\n";

}  // namespace

TEST(Cli, HelpAndVersion) {
  const ProcessResult help = cli({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("tavrin-cli asm"), std::string::npos);
  EXPECT_NE(help.out.find("tavrin-cli run"), std::string::npos);
  const ProcessResult version = cli({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.out.find("1.10"), std::string::npos);
}

TEST(Cli, UsageErrorsNameTheProblemAndExit2) {
  struct Row {
    std::vector<std::string> args;
    const char* mentions;
  };
  const Row rows[] = {
      {{}, "no command"},
      {{"frobnicate"}, "frobnicate"},
      {{"asm"}, "FILE"},
      {{"asm", "--cpu", "6802", "x.asm"}, "6802"},
      {{"asm", "--trace", "x.asm"}, "--trace"},
      {{"run", "--steps", "many", "x.asm"}, "many"},
      {{"run", "--set", "Q=1", "x.asm"}, "Q=1"},
      {{"run", "--set", "A=256", "x.asm"}, "A=256"},
      {{"run", "--break", "pc=$12345", "x.asm"}, "pc=$12345"},
      {{"run", "--break", "zz=1", "x.asm"}, "zz=1"},
      {{"run", "--memory", "$FFF0:32", "x.asm"}, "0xFFFF"},
      {{"run", "--keys", "a b", "x.asm"}, "--keys"},
      {{"run", "--pc", "$100", "x.asm"}, "--pc"},
      {{"run", "a.asm", "b.asm"}, "b.asm"},
      {{"run", "--steps"}, "--steps"},
  };
  for (const Row& r : rows) {
    const ProcessResult p = cli(r.args);
    EXPECT_EQ(p.status, 2) << r.mentions;
    EXPECT_NE(p.err.find(r.mentions), std::string::npos) << p.err;
    EXPECT_TRUE(p.out.empty()) << p.out;
  }
}

TEST(Cli, FilesThatCannotBeReadExit2) {
  EXPECT_EQ(cli({"asm", "/nonexistent/prog.asm"}).status, 2);
  const ProcessResult dir = cli({"asm", ::testing::TempDir()});
  EXPECT_EQ(dir.status, 2);
  EXPECT_NE(dir.err.find("directory"), std::string::npos) << dir.err;
  const ProcessResult image = cli({"run", "--image", "/nonexistent/image.bin"});
  EXPECT_EQ(image.status, 2);
  TempFile shortImage(std::string(100, '\0'), ".bin");
  const ProcessResult wrongSize = cli({"run", "--image", shortImage.path()});
  EXPECT_EQ(wrongSize.status, 2);
  EXPECT_NE(wrongSize.err.find("65536"), std::string::npos) << wrongSize.err;
}

TEST(Cli, AsmReportsAsTheOutputPaneDoes) {
  TempFile good(kAddProgram);
  const ProcessResult ok = cli({"asm", good.path()});
  EXPECT_EQ(ok.status, 0);
  EXPECT_EQ(ok.out, kOk);

  TempFile bad("        nop\n        frob 5\n");
  const ProcessResult error = cli({"asm", bad.path()});
  EXPECT_EQ(error.status, 1);
  EXPECT_EQ(error.out, "Assembling program... \nSyntax Error at line 2: Invalid Opcode: 'frob'\n");

  // The model decides which words are instructions; standard input works as a file.
  EXPECT_EQ(cli({"asm", "--cpu", "6800", "-"}, "        ldd #1\n").status, 1);
  EXPECT_EQ(cli({"asm", "--cpu", "6811", "-"}, "        ldd #1\n").status, 0);
}

TEST(Cli, ListingShowsAddressBytesAndSource) {
  TempFile source(kAddProgram);
  const ProcessResult p = cli({"asm", "--listing", source.path()});
  ASSERT_EQ(p.status, 0);
  const std::vector<std::string> expected = {
      "Assembling program... ",
      "Syntax Check: OK",
      "    \t; adds two numbers",
      "    \t        .org $100",
      "0100 86 02\tstart   ldaa #2",
      "0102 8B 03\t        adda #3",
      "0104 97 40\t        staa $40",
  };
  const std::vector<std::string> got = lines(p.out);
  ASSERT_GE(got.size(), expected.size() + 1);
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(got[i], expected[i]);
  const std::string preset = "\t        .setw $FFFE,start";
  EXPECT_EQ(got[expected.size()].substr(got[expected.size()].size() - preset.size()), preset);
}

TEST(Cli, AsmWritesTheMemoryImage) {
  TempFile source(kAddProgram);
  const std::string image = ::testing::TempDir() + "tavrin-cli-image.bin";
  ASSERT_EQ(cli({"asm", "--image", image, source.path()}).status, 0);
  const std::string bytes = readAll(image);
  std::remove(image.c_str());
  ASSERT_EQ(bytes.size(), 65536u);
  EXPECT_EQ(bytes.substr(0x100, 6), std::string("\x86\x02\x8B\x03\x97\x40", 6));
  EXPECT_EQ(static_cast<unsigned char>(bytes[0xFFFE]), 0x01);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0xFFFF]), 0x00);
  EXPECT_EQ(bytes[0x0FF], '\0');
}

TEST(Cli, RunToTheEndOfTheProgram) {
  TempFile source(kAddProgram);
  const ProcessResult p = cli({"run", "--trace", "--memory", "$40:1", source.path()});
  EXPECT_EQ(p.status, 0) << p.err;
  // Each trace line ends in the cycles since reset (LDAA and ADDA immediate 2 each, STAA
  // direct 3 on the MC68HC11) and the instruction PC is on; code 0x00 is none on the M6811.
  const std::vector<std::string> expected = {
      "PC=0102 IR=0086 A=02 B=00 X=0000 Y=0000 SP=F000 CCR=C0 CYC=2  0102: adda #$03",
      "PC=0104 IR=008B A=05 B=00 X=0000 Y=0000 SP=F000 CCR=C0 CYC=4  0104: staa $40",
      "PC=0106 IR=0097 A=05 B=00 X=0000 Y=0000 SP=F000 CCR=C0 CYC=7  0106: .byte $00",
      "PC=0106 IR=0097 A=05 B=00 X=0000 Y=0000 SP=F000 CCR=C0",  // the final state
      "0040: 05",
  };
  EXPECT_EQ(lines(p.out), expected);
}

TEST(Cli, StepLimitAndHalt) {
  TempFile loop("loop    bra loop\n");
  const ProcessResult limited = cli({"run", "--steps", "25", loop.path()});
  EXPECT_EQ(limited.status, 3);
  EXPECT_EQ(lines(limited.out).back(), "PC=0000 IR=0020 A=00 B=00 X=0000 Y=0000 SP=F000 CCR=C0");

  TempFile halt("        ldaa #1\n        hcf\n        ldaa #2\n");
  const ProcessResult halted = cli({"run", "--cpu", "6800", halt.path()});
  EXPECT_EQ(halted.status, 255);
  EXPECT_NE(halted.out.find("A=01"), std::string::npos) << halted.out;
}

TEST(Cli, BreakConditionsStopTheRun) {
  // 0000: INCA / 0001: INCB / 0002: STAA $30 / 0004: BRA 0000
  TempFile loop("top     inca\n        incb\n        staa $30\n        bra top\n");
  struct Row {
    const char* condition;
    const char* finalLine;
  };
  const Row rows[] = {
      {"pc=2", "PC=0002 IR=005C A=01 B=01 X=0000 Y=0000 SP=F000 CCR=C0"},
      {"line=3", "PC=0002 IR=005C A=01 B=01 X=0000 Y=0000 SP=F000 CCR=C0"},
      {"a=$03", "PC=0001 IR=004C A=03 B=02 X=0000 Y=0000 SP=F000 CCR=C0"},
      {"b=2", "PC=0002 IR=005C A=02 B=02 X=0000 Y=0000 SP=F000 CCR=C0"},
      {"mem=$30", "PC=0004 IR=0097 A=01 B=01 X=0000 Y=0000 SP=F000 CCR=C0"},
  };
  for (const Row& r : rows) {
    const ProcessResult p = cli({"run", "--break", r.condition, loop.path()});
    EXPECT_EQ(p.status, 0) << r.condition;
    EXPECT_EQ(lines(p.out).back(), r.finalLine) << r.condition;
  }
}

TEST(Cli, SetRegistersBeforeTheRun) {
  TempFile source("        aba\n");
  const ProcessResult p = cli({"run", "--set", "A=$10", "--set", "b=%11", "--set", "X=0x1234",
                               "--set", "CCR=$C1", source.path()});
  EXPECT_EQ(p.status, 0);
  EXPECT_EQ(lines(p.out).back(), "PC=0001 IR=001B A=13 B=03 X=1234 Y=0000 SP=F000 CCR=C0");
}

TEST(Cli, WaitTakesKeysAndEndsWithoutThem) {
  // Waits for a key twice and copies each key code into $20 and $21.
  TempFile source(
      "        wai\n"
      "        ldaa $FFF1\n"
      "        staa $20\n"
      "        wai\n"
      "        ldaa $FFF1\n"
      "        staa $21\n");
  const ProcessResult both = cli({"run", "--keys", "a7", "--memory", "$20:2", source.path()});
  EXPECT_EQ(both.status, 0) << both.err;
  EXPECT_EQ(lines(both.out).back(), "0020: 41 37");

  const ProcessResult one = cli({"run", "--keys", "Q", "--memory", "$20:2", source.path()});
  EXPECT_EQ(one.status, 4);
  EXPECT_EQ(lines(one.out).back(), "0020: 51 00");
}

TEST(Cli, InterruptsArriveBeforeTheNthInstruction) {
  // The IRQ and NMI handler at $50 loads B with 7 and returns; the main code counts in A.
  TempFile source(
      "        .org $50\n"
      "handler ldab #7\n"
      "        rti\n"
      "        .org $100\n"
      "main    inca\n"
      "        inca\n"
      "        inca\n"
      "        .setw $FFFE,main\n"
      "        .setw $FFF8,handler\n"
      "        .setw $FFFC,handler\n");
  const ProcessResult irq = cli({"run", "--irq-at", "2", "--trace", source.path()});
  EXPECT_EQ(irq.status, 0) << irq.err;
  const std::vector<std::string> got = lines(irq.out);
  ASSERT_GE(got.size(), 2u);
  // The second call enters the handler and runs its first instruction: INCA 2 cycles, the
  // MC68HC11's interrupt entry 14, LDAB immediate 2.
  EXPECT_EQ(got[1], "PC=0052 IR=00C6 A=01 B=07 X=0000 Y=0000 SP=EFF7 CCR=D0 CYC=18  0052: rti");
  // RTI brought back the B of the frame; the I bit stacked on entry stays set.
  EXPECT_EQ(got.back(), "PC=0103 IR=004C A=03 B=00 X=0000 Y=0000 SP=F000 CCR=D0");

  const ProcessResult nmi = cli({"run", "--cpu", "6800", "--nmi-at", "1", "--trace", source.path()});
  EXPECT_EQ(nmi.status, 0);
  // The MC6800's interrupt entry takes 12 cycles.
  EXPECT_EQ(lines(nmi.out).front(), "PC=0052 IR=00C6 A=00 B=07 X=0000 Y=0000 SP=EFF9 CCR=D0 CYC=14  0052: rti");
}

TEST(Cli, DisplayShowsTheScreen) {
  TempFile source(
      "        ldaa #'H\n"
      "        staa $FB00\n"
      "        ldaa #'I\n"
      "        staa $FB01\n"
      "        ldaa #13\n"
      "        staa $FB02\n");
  const ProcessResult p = cli({"run", "--display", source.path()});
  ASSERT_EQ(p.status, 0);
  const std::vector<std::string> got = lines(p.out);
  ASSERT_EQ(got.size(), 21u);
  EXPECT_EQ(got[1], "HI" + std::string(52, ' '));
  // The carriage return ended line 0 early; line 1 starts at 0xFB03, in the banner.
  EXPECT_EQ(got[2].substr(0, 51), std::string(51, '#'));
  for (std::size_t i = 1; i < got.size(); ++i) EXPECT_EQ(got[i].size(), 54u) << i;
}

TEST(Cli, RunsAMemoryImage) {
  std::string image(65536, '\0');
  image[0x200] = '\x86';  // LDAA #$5A
  image[0x201] = '\x5A';
  image[0x202] = '\x3F';  // SWI with an empty vector: continues at 0x0000
  TempFile file(image, ".bin");
  const ProcessResult p = cli({"run", "--pc", "$200", "--steps", "2", "--image", file.path()});
  EXPECT_EQ(p.status, 3);
  EXPECT_EQ(lines(p.out).back(), "PC=0000 IR=003F A=5A B=00 X=0000 Y=0000 SP=EFF7 CCR=D0");
}

TEST(Cli, ReferencePrintsTheProgrammingReference) {
  const ProcessResult p = cli({"reference"});
  EXPECT_EQ(p.status, 0);
  const std::vector<std::string> got = lines(p.out);
  ASSERT_EQ(got.size(), 193u);
  EXPECT_EQ(got[0], std::string(52, '='));
  EXPECT_NE(got[1].find("Programming Reference"), std::string::npos);
  EXPECT_EQ(got[192].substr(0, 59), std::string(54, '.') + "Note:");
}

TEST(Cli, StatsGoToStandardError) {
  TempFile loop("loop    bra loop\n");
  const ProcessResult p = cli({"run", "--steps", "1000", "--stats", loop.path()});
  EXPECT_EQ(p.status, 3);
  EXPECT_NE(p.err.find("1000 instructions"), std::string::npos) << p.err;
}

// The example programs a student starts from do what their comments say.
TEST(Cli, ExamplePrograms) {
  const std::string examples = TAVRIN_EXAMPLES;
  const ProcessResult hello = cli({"run", "--display", examples + "/hello.asm"});
  EXPECT_EQ(hello.status, 0) << hello.out;
  ASSERT_EQ(lines(hello.out).size(), 21u);
  EXPECT_EQ(lines(hello.out)[1], "HELLO WORLD" + std::string(43, ' '));

  const ProcessResult echo = cli({"run", "--keys", "Hi7Q", "--display", examples + "/keyecho.asm"});
  EXPECT_EQ(echo.status, 0);
  ASSERT_EQ(lines(echo.out).size(), 21u);
  EXPECT_EQ(lines(echo.out)[1], "HI7" + std::string(51, ' '));
  EXPECT_EQ(cli({"run", "--keys", "HI", examples + "/keyecho.asm"}).status, 4);

  const ProcessResult irq = cli({"run", "--irq-at", "10", "--irq-at", "30", "--irq-at", "31",
                                 "--memory", "$40:2", examples + "/irq.asm"});
  EXPECT_EQ(irq.status, 0);
  EXPECT_EQ(lines(irq.out).back(), "0040: 03 03");
  // Without requests it waits for ever: the step limit ends it.
  EXPECT_EQ(cli({"run", "--steps", "5000", examples + "/irq.asm"}).status, 3);

  const ProcessResult average = cli({"run", "--memory", "$8A:6", examples + "/average.asm"});
  EXPECT_EQ(average.status, 0);
  EXPECT_EQ(lines(average.out).back(), "008A: 37 AB 0B 22 00 01");
}

TEST(Cli, InterruptRequestsMayRepeat) {
  // The first request is taken at once. RTI brings back the CCR stacked on entry, whose
  // I was already set, so the second request waits until the CLI.
  TempFile source(
      "        .org $50\n"
      "handler inc $40\n"
      "        rti\n"
      "        .org $100\n"
      "main    nop\n"
      "        nop\n"
      "        cli\n"
      "        nop\n"
      "        .setw $FFFE,main\n"
      "        .setw $FFF8,handler\n");
  const ProcessResult p = cli({"run", "--irq-at", "1", "--irq-at", "4", "--memory", "$40:1", source.path()});
  EXPECT_EQ(p.status, 0);
  EXPECT_EQ(lines(p.out).back(), "0040: 02");
}

TEST(Cli, HostileFiles) {
  // Zero bytes, or binary text that ends at its first zero byte: an empty program.
  TempFile empty("");
  EXPECT_EQ(cli({"asm", empty.path()}).out, kOk);
  TempFile binary(std::string("\0\x01\xFF\x80 garbage", 13));
  EXPECT_EQ(cli({"asm", binary.path()}).out, kOk);

  // A program whose second line is one enormous comment: of 4 MiB in all, the most a
  // source may have, it runs; of 50 MB it is refused unread, naming the limit.
  const std::string first = "        ldaa #7\n;";
  const std::string last = "\n        staa $20\n";
  TempFile most(first + std::string((4u << 20) - first.size() - last.size(), 'x') + last);
  const ProcessResult fits = cli({"run", "--memory", "$20:1", most.path()});
  EXPECT_EQ(fits.status, 0);
  EXPECT_EQ(lines(fits.out).back(), "0020: 07");
  const std::string hugeText = first + std::string(50u << 20, 'x') + last;
  TempFile huge(hugeText);
  const ProcessResult big = cli({"run", "--memory", "$20:1", huge.path()});
  EXPECT_EQ(big.status, 2);
  const std::string says =
      ": The file has " + std::to_string(hugeText.size()) + " bytes; a source has at most 4 MiB";
  EXPECT_NE(big.err.find(huge.path() + says), std::string::npos)
      << big.err;
  EXPECT_TRUE(big.out.empty()) << big.out;

  // Lines of 100,000 characters: a label, and an operand.
  TempFile longLabel(std::string(100000, 'a') + " nop\n");
  const ProcessResult label = cli({"asm", longLabel.path()});
  EXPECT_EQ(label.status, 0);
  TempFile longOperand("        ldaa #" + std::string(100000, '9') + "\n");
  const ProcessResult operand = cli({"asm", longOperand.path()});
  EXPECT_EQ(operand.status, 1);
  EXPECT_NE(operand.out.find("Value out of Range:"), std::string::npos);
  EXPECT_LT(operand.out.size(), 2000u);  // the quote is cut
}

TEST(Cli, UnreadableFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TempFile secret("        nop\n");
  ASSERT_EQ(::chmod(secret.path().c_str(), 0), 0);
  const ProcessResult p = cli({"asm", secret.path()});
  EXPECT_EQ(p.status, 2);
  EXPECT_NE(p.err.find("Permission denied"), std::string::npos) << p.err;
}
