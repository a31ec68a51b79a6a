/*
 * Checks the argument lists built for the Zenity and KDialog tools, the parsing of the paths they
 * print, and the function that runs a program and collects its output. Building the lists is kept
 * apart from running them, so the dialog tests compare plain string lists and open no window. The
 * run tests use small standard commands instead.
 */
#include <gtest/gtest.h>

#include "platform/dialogs/dialog_tool_arguments.h"
#include "platform/run_program.h"

namespace veldrun::platform {
namespace {

using Args = std::vector<std::string>;

TEST(DialogToolArguments, EachDialogIsOneArgumentListWithTheTextsAsSingleArguments) {
  OpenOptions folder{
      .directory = true, .multiple = false, .recursive = true, .title = "Select your folder", .filters = {}};
  OpenOptions zips{.directory = false,
                   .multiple = true,
                   .recursive = false,
                   .title = "Select mod ZIP archive(s)",
                   .filters = {{"Mod ZIP archives", {"zip"}}}};
  // The text combines an option look-alike, shell syntax and markup. It must come out unchanged
  // and within a single argument.
  const std::string hostile = "--help; rm -rf ~ <b>$(x)</b>";
  struct Case {
    Args actual;
    Args expected;
  };
  // The tools differ in more than option names. Zenity filters put the label before the pattern
  // and KDialog filters the reverse, and KDialog gets "." as the start folder when no path is
  // given. For multiple picks both are told to print one path a line, the form parsePickedPaths
  // reads.
  const Case cases[] = {
      {openArguments(DialogTool::Zenity, folder),
       {"zenity", "--file-selection", "--title=Select your folder", "--directory"}},
      {openArguments(DialogTool::Zenity, zips),
       {"zenity", "--file-selection", "--title=Select mod ZIP archive(s)", "--multiple", "--separator=\n",
        "--file-filter=Mod ZIP archives | *.zip"}},
      {openArguments(DialogTool::KDialog, folder),
       {"kdialog", "--title", "Select your folder", "--getexistingdirectory", "."}},
      {openArguments(DialogTool::KDialog, zips),
       {"kdialog", "--title", "Select mod ZIP archive(s)", "--getopenfilename", ".",
        "*.zip |Mod ZIP archives", "--multiple", "--separate-output"}},
      {saveArguments(DialogTool::Zenity, {.title = "Save", .defaultPath = "/tmp/a.rep", .filters = {}}),
       {"zenity", "--file-selection", "--save", "--title=Save", "--filename=/tmp/a.rep"}},
      {saveArguments(DialogTool::KDialog, {.title = "Save", .defaultPath = "", .filters = {}}),
       {"kdialog", "--title", "Save", "--getsavefilename", "."}},
      {messageArguments(DialogTool::Zenity, MessageKind::Error, "Veldrun", hostile),
       {"zenity", "--error", "--no-markup", "--title=Veldrun", "--text=" + hostile}},
      {messageArguments(DialogTool::KDialog, MessageKind::Warning, "Veldrun", hostile),
       {"kdialog", "--title", "Veldrun", "--sorry", hostile}},
      {questionArguments(DialogTool::Zenity, QuestionKind::OkCancel, "Quit", "Quit now?"),
       {"zenity", "--question", "--no-markup", "--title=Quit", "--text=Quit now?", "--ok-label=OK",
        "--cancel-label=Cancel"}},
      {questionArguments(DialogTool::KDialog, QuestionKind::YesNo, "Quit", "Quit now?"),
       {"kdialog", "--title", "Quit", "--yesno", "Quit now?"}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(DialogToolArguments, PickedPathsAreOneALine) {
  // Output without a path means that nothing was picked, which is reported as no value instead of
  // an empty list.
  EXPECT_EQ(parsePickedPaths(""), std::nullopt);
  EXPECT_EQ(parsePickedPaths("\n"), std::nullopt);
  // Only the line break separates paths: the space stays in the name, and the final line break
  // adds no empty entry.
  EXPECT_EQ(parsePickedPaths("/a b/c.zip\n"), (Args{"/a b/c.zip"}));
  EXPECT_EQ(parsePickedPaths("/x.zip\n/y.zip\n"), (Args{"/x.zip", "/y.zip"}));
}

TEST(RunProgram, PassesArgumentsUntouchedAndReportsTheExit) {
  // printf repeats its format for the remaining arguments, so the bars mark where each one ends.
  // Three bars show three arguments; a shell in between would have split "a b" and acted on "$(x)"
  // and ";".
  ProgramResult echoed = runProgram({"printf", "%s|", "a b", "$(x)", ";"});
  EXPECT_EQ(echoed.exitCode, 0);
  EXPECT_EQ(echoed.output, "a b|$(x)|;|");
  EXPECT_EQ(runProgram({"false"}).exitCode, 1);
  // A program that cannot be started gives -1, which keeps it apart from one that ran and failed
  // with 1.
  EXPECT_EQ(runProgram({"no-such-program-veldrun"}).exitCode, -1);
  EXPECT_TRUE(programExists("sh"));
  EXPECT_FALSE(programExists("no-such-program-veldrun"));
  // The lookup takes bare program names; a path is refused even where such a file exists.
  EXPECT_FALSE(programExists("/bin/sh"));
}

}  // namespace
}  // namespace veldrun::platform
