// The start-up benchmark's floor: a Qt program that shows one dialog with a label and waits.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog d;
    d.setObjectName(QStringLiteral("DialegNu"));
    auto* l = new QVBoxLayout(&d);
    l->addWidget(new QLabel(QStringLiteral("Diálogo")));
    d.show();
    return app.exec();
}
