#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace zarn {

// The `zarn` command line: parses the arguments and runs the chosen job.
// Returns the process exit code; bad input prints a message and gives 2.
int RunCommandLine(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

} // namespace zarn
