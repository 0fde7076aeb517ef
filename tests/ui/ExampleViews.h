#pragma once

#include "WindowFixture.h"

#include <QString>

#include <functional>
#include <memory>

class MainWindow;
class QTreeView;
class QWidget;

// A program with one item of each type, as the example the program ships, in a folder whose
// settings choose `language`.
class ExampleFolder {
public:
    explicit ExampleFolder(int language);
    std::unique_ptr<MainWindow> open();

private:
    QString programFile() const { return folder_.file(QStringLiteral("user/Default.xml")); }

    WindowFolder folder_;
    ScriptedFileChooser files_;
};

QTreeView* treeOf(const MainWindow& window);

// Each view a person can bring up: the main window with each item type's panel, the screen
// window and the all-pages window. `check` is called with the view's name and window.
void forEveryView(MainWindow& window, const std::function<void(const QString&, const QWidget&)>& check);
