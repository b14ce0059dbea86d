/*
 * Joins the program's version and the resources' build number into one text.
 */
#include "app/app_version.h"

#include <cctype>

#include "engine/file_io.h"

namespace app {

std::string PlayerVersion(const std::string& programVersion, const std::string& resourceDir,
                          bool debugBuild) {
  std::string build, error;
  // A failed read must not leave partial text behind.
  if (eng::ReadTextFile(resourceDir + "/version.txt", build, error) != eng::ReadStatus::Ok)
    build.clear();
  while (!build.empty() && std::isspace(static_cast<unsigned char>(build.back()))) build.pop_back();
  // Trims both ends: version "1.2" with "45\n" gives "1.2.45", or "1.2.45d" in debug.
  while (!build.empty() && std::isspace(static_cast<unsigned char>(build.front())))
    build.erase(build.begin());
  return programVersion + "." + build + (debugBuild ? "d" : "");
}

}  // namespace app
