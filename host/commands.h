// The subcommands of the hostsim tool. Each takes the arguments after its name
// (argv[0] is the subcommand's name) and answers the process's exit status.
#pragma once

int InspectCommand(int argc, char** argv);
int RunCommand(int argc, char** argv);
