/*
 * Registers two lambdas with the hook setters, one for Yes/No questions and one for information;
 * both take whichever window is active when the box opens as parent.
 */
#include "Z72.Core.DialegsQt.h"

#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QMessageBox>

void InstallaDialegsQt()
{
    SetQuestionHandler([](const QuestionRequest& r) {
        QMessageBox box(r.type == MessageType::Error ? QMessageBox::Critical
                        : r.type == MessageType::Information ? QMessageBox::Information
                                                             : QMessageBox::Warning,
                        r.caption, r.text, QMessageBox::Yes | QMessageBox::No,
                        QApplication::activeWindow());
        // Any other default button leaves the choice to Qt.
        if (r.defaultButton == mrYes)
            box.setDefaultButton(QMessageBox::Yes);
        else if (r.defaultButton == mrNo)
            box.setDefaultButton(QMessageBox::No);
        // Everything but Yes counts as mrNo, dismissing the box included.
        return box.exec() == QMessageBox::Yes ? int(mrYes) : int(mrNo);
    });
    SetInformationHandler([](const QString& text, const QString& caption) {
        QMessageBox::information(QApplication::activeWindow(), caption, text);
    });
}
