// The update command: the version service's list, the upgrade dialog, the package (reused when its
// digest matches, else downloaded), its checks, and the hand-over.
#ifndef UPGRADE_COMMAND_H
#define UPGRADE_COMMAND_H

#include <functional>

#include <QString>

class QWidget;
class VersionDll;

// Runs the whole command on the GUI thread; `handOver` receives the path of a package that passed
// every check. Failures after the upgrade was chosen are told to the user and leave no package behind.
void runUpdateCommand(QWidget* parent, VersionDll* versionDll, const std::function<void(const QString&)>& handOver);

#endif
