/*
 * Looks up the command named by the first argument in a table, runs it and returns its exit code.
 * Other source files add their commands while their static objects are initialised, before main
 * reads the table. The model file helpers serve those commands: they report through Tell and
 * return false, leaving the exit code to the command.
 */
#include "tools/damtool.h"

#include <cstring>
#include <iostream>
#include <new>

#include "engine/Fichier.h"
#include "platform/rtl/FileCalls.h"
#include "platform/rtl/FileSys.h"

namespace {

std::vector<TDamToolCommand>& Commands()
{
    // A local static is built on first use, so a registration from another file's static
    // initialiser finds the table ready, whichever file comes first.
    static std::vector<TDamToolCommand> commands;
    return commands;
}

int Usage()
{
    std::cerr << "usage: damtool COMMAND ARGUMENTS\n";
    for (const TDamToolCommand& c : Commands())
        std::cerr << "  damtool " << c.Name << " " << c.Arguments << "\n      " << c.Description << "\n";
    return ExitUsage;
}

// Runs a command. A command that ends with an exception fails with its message on stderr: no
// exception leaves the tool.
int RunCommand(const TDamToolCommand& command, const TDamToolArgs& args)
{
    try {
        return command.Run(args);
    } catch (const std::bad_alloc&) {
        Tell(String("damtool ") + command.Name + ": not enough memory");
    } catch (const std::exception& e) {
        Tell(e.what());
    } catch (...) {
        Tell(String("damtool ") + command.Name + ": failed");
    }
    return ExitFailed;
}

}  // namespace

void Tell(const String& message) { std::cerr << ShownText(message, false) << "\n"; }

bool RegisterDamToolCommand(const TDamToolCommand& command)
{
    Commands().push_back(command);
    return true;
}

bool ReadModelFile(const std::string& fileName, TParametres& model)
{
    TDamFileHostHeadless host;
    LectureFichier1_0(host, String(fileName));
    for (const String& warning : host.Warnings) Tell(warning);
    // Warnings are shown for an accepted file too. A refused one leaves the caller's model as it
    // was.
    if (!host.ProceedFlag()) return false;
    model = host.Model;
    return true;
}

bool WriteModelFile(const std::string& fileName, TParametres& model)
{
    String field;
    TSaveFailure failure;
    if (SaveModelFile(String(fileName), model, &field, &failure)) return true;
    Tell("Cannot write " + ShownName(fileName) +
         (failure.Error ? ": " + failure.Reason + ". " + KeptFileText(failure) : field.IsEmpty() ? String() : ": the value of " + field + " is not valid"));
    return false;
}

int main(int argc, char** argv)
{
    RemoveReplacementsOnSignals();
    if (argc < 2) return Usage();
    for (const TDamToolCommand& c : Commands())
        if (std::strcmp(argv[1], c.Name) == 0) return RunCommand(c, TDamToolArgs(argv + 2, argv + argc));
    Tell(String("damtool: unknown command ") + argv[1]);
    return Usage();
}
