/*
 * Records each ProgramListObserver report as one line of text in events, in the order the reports
 * arrive, so a test can compare the whole sequence at once.
 */
#pragma once

#include "program/ProgramListObserver.h"

#include <QString>
#include <QStringList>

// Writes every report of the list as one line, so a test can compare the whole conversation.
class RecordingObserver : public ProgramListObserver {
public:
    QStringList events;

    void nodeInserted(TreeNode node, int position, const QString& label, ItemType image,
                      bool checked) override {
        // Node ids, positions and the image's ItemType are written as numbers and the check state
        // as on or off, so equal reports give equal lines.
        events << QStringLiteral("insert %1 at %2 %3 image %4 %5")
                      .arg(node.id)
                      .arg(position)
                      .arg(label)
                      .arg(static_cast<int>(image))
                      .arg(checked ? "on" : "off");
    }
    void nodeRemoved(TreeNode node) override { events << QStringLiteral("remove %1").arg(node.id); }
    void nodeChanged(TreeNode node, const QString& label, ItemType image, bool checked) override {
        events << QStringLiteral("change %1 %2 image %3 %4")
                      .arg(node.id)
                      .arg(label)
                      .arg(static_cast<int>(image))
                      .arg(checked ? "on" : "off");
    }
    void checkChanged(TreeNode node, bool checked) override {
        events << QStringLiteral("check %1 %2").arg(node.id).arg(checked ? "on" : "off");
    }
    // A root relabel carries no node, so only the new label is recorded.
    void rootRelabelled(const QString& label) override { events << QStringLiteral("root ") + label; }
    void nodeSelected(TreeNode node) override { events << QStringLiteral("select %1").arg(node.id); }
};
