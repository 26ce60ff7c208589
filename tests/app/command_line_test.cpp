// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

// Checks read_command_line through the status it returns and the text it writes to two streams. A
// helper puts the program name in front of the arguments, hands the call two temporary files and
// gathers the status and both texts into one result. The tests then go through tables of
// arguments, started names and data folders. Error text is compared whole, while help output is
// checked by its start or by pieces found in it.
struct command_result {
    int status;
    std::string out, err;
};

// Rewinds first because writing left the position at the end of the file. It also closes the file,
// so a stream can be read back only once and the caller must not use it afterwards.
std::string read_back(FILE *file) {
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

command_result run(std::vector<const char *> args, const char *data_folder = "/usr/share/x",
                   const char *started_as = "mancala") {
    // The started name becomes args[0], so {"--help"} is passed on as two arguments with a count
    // of 2.
    args.insert(args.begin(), started_as);
    FILE *out = std::tmpfile();
    FILE *err = std::tmpfile();
    const int status = read_command_line(static_cast<int>(args.size()), args.data(), "9.8.7",
                                         data_folder, out, err);
    return {status, read_back(out), read_back(err)};
}

TEST(CommandLine, HelpAndVersionPrintAndStopOtherOptionsAreRefusedTheRestPlays) {
    const struct {
        const char *what;
        std::vector<const char *> args;
        int status;
        const char *out_starts; // nullptr: nothing printed
        const char *err;
    } cases[] = {
        {"no arguments", {}, COMMAND_LINE_PLAY, nullptr, ""},
        {"--help", {"--help"}, 0, "Usage: mancala [--help] [--version]\n", ""},
        {"-h", {"-h"}, 0, "Usage: mancala [--help] [--version]\n", ""},
        {"--version", {"--version"}, 0, "mancala 9.8.7\n", ""},
        {"the first of two counts", {"--version", "--help"}, 0, "mancala 9.8.7\n", ""},
        {"an unknown long option",
         {"--fullscreen"},
         2,
         nullptr,
         "mancala: unknown option '--fullscreen' (try 'mancala --help')\n"},
        {"an unknown short option",
         {"-v"},
         2,
         nullptr,
         "mancala: unknown option '-v' (try 'mancala --help')\n"},
        {"an option with a value",
         {"--help=all"},
         2,
         nullptr,
         "mancala: unknown option '--help=all' (try 'mancala --help')\n"},
        {"an unknown option after another argument",
         {"file", "-x"},
         2,
         nullptr,
         "mancala: unknown option '-x' (try 'mancala --help')\n"},
        {"other arguments are ignored", {"file", "-"}, COMMAND_LINE_PLAY, nullptr, ""},
        {"-- ends the options", {"--", "--help", "-x"}, COMMAND_LINE_PLAY, nullptr, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const command_result result = run(c.args);
        EXPECT_EQ(result.status, c.status);
        // rfind with position 0 can match only at the very start, so this asks whether the output
        // begins with the expected text. The help may therefore go on after its usage line.
        if (c.out_starts)
            EXPECT_EQ(result.out.rfind(c.out_starts, 0), 0u) << result.out;
        else
            EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.err);
    }
}

TEST(CommandLine, NamesTheCommandAsItWasStarted) {
    const struct {
        const char *started_as, *args, *out, *err;
    } cases[] = {
        {"/usr/games/mancala-awari", "--version", "mancala-awari 9.8.7\n", ""},
        {"mancala-awari", "--help", "Usage: mancala-awari [--help] [--version]\n", ""},
        {"./mancala", "--help", "Usage: mancala [--help] [--version]\n", ""},
        {"/usr/games/mancala-awari", "-x", "",
         "mancala-awari: unknown option '-x' (try 'mancala-awari --help')\n"},
        {"", "--version", "mancala 9.8.7\n", ""},
        {"games/", "--version", "mancala 9.8.7\n", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.started_as);
        const command_result result = run({c.args}, "/usr/share/x", c.started_as);
        // Only as many characters as the expected text has are compared, which lets one table hold
        // the full version line and just the first line of the help.
        EXPECT_EQ(result.out.substr(0, std::strlen(c.out)), c.out);
        EXPECT_EQ(result.err, c.err);
    }
    // With a count of 0 there is not even a program name to read: the first entry is null, and the
    // call must still answer that the game is to be played.
    const char *no_arguments[] = {nullptr};
    FILE *out = std::tmpfile();
    EXPECT_EQ(read_command_line(0, no_arguments, "9.8.7", "", out, stderr), COMMAND_LINE_PLAY);
    std::fclose(out);
}

TEST(CommandLine, HelpNamesTheDataFolderOnlyWhenInstalled) {
    const std::string installed = run({"--help"}, "/usr/share/games/mancala-awari").out;
    EXPECT_NE(installed.find("/usr/share/games/mancala-awari"), std::string::npos);
    EXPECT_NE(installed.find("$XDG_CONFIG_HOME/mancala-awari/mancala.cfg"), std::string::npos);
    EXPECT_NE(installed.find("$XDG_DATA_HOME/mancala-awari/scr/"), std::string::npos);
    // An empty data folder stands for a game that is not installed. The help then names
    // mancala.cfg and scr/ without the XDG folders.
    const std::string folder_only = run({"--help"}, "").out;
    EXPECT_EQ(folder_only.find("XDG"), std::string::npos);
    EXPECT_NE(folder_only.find("mancala.cfg and scr/"), std::string::npos);
}

} // namespace
