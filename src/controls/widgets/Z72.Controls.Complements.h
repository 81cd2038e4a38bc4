#pragma once
#include "Z72.Controls.Base.h"

#include <QAction>
#include <QString>
#include <QStringList>
#include <functional>

class QMenu;
class QWidget;
struct EntornPantalla;

// What an add-on descriptor ("VQCMP_*.xml" in the install root) announces.
struct tZ72DescriptorComplement {
    QString Descripcion_1;
    QString Descripcion_2;
    QString Modulo;  // local absolute path of the executable, checked to lie in the install root
    bool Exclusivo = false;
};

// Reads one descriptor; false when it is not well-formed XML, holds a DOCTYPE (entities are
// never expanded), lacks a description or names no usable executable.
bool LlegeixDescriptorComplement(const QString& fitxer, tZ72DescriptorComplement& descriptor);

// The local path of an add-on's executable as "modulo" names it: a bare name is taken in the
// install root, a "C:\TOVRANE\..." path is mapped under it. Empty when the file is missing, not
// an executable file, or (after following links) lies outside the install root.
QString ResolModulComplement(const QString& modulo);

// Access-right and text id of an add-on, from the descriptor's file name ("VQCMP_A1.xml").
int CodiOperacioComplement(const QString& nomFitxer);

// The arguments handed to an add-on: "/SERVIDOR=" switches of the program's own arguments,
// the user code, the parent handle and the main window's placement. Nothing secret: an add-on
// gets no password nor password hash, on its command line or in its environment.
QStringList ParametresComplement(const QStringList& argumentsPrograma, const QString& usuari, quintptr handle,
                                 const EntornPantalla& entorn);

// Starts executable with the arguments (and extra environment variables), handling events
// until it ends or the application quits. False when it could not start.
bool ExecutaProgramaIEspera(const QString& executable, const QStringList& parametres,
                            const QStringList& variablesEntorn = QStringList());

// Starts an add-on and waits for it; the module is checked again just before (it may have been
// replaced since the menu was filled). It receives nothing secret.
bool LlancaComplement(const QString& modulo, const QStringList& parametres);

// A menu item that starts an add-on program.
class tZ72MenuItemComplement : public QAction, public tZ72ControlIdioma {
    Q_OBJECT
public:
    explicit tZ72MenuItemComplement(QObject* parent = nullptr);

    QString Descripcion_1;
    QString Descripcion_2;
    QString Modulo;
    bool Exclusivo = false;

    // Reads every descriptor of the install root and appends one item per valid add-on to
    // menu, declaring its access right through defineixAcces; answers the items added.
    // Called once after login.
    static QList<tZ72MenuItemComplement*> OmplirMenuComplements(
        QMenu* menu, QWidget* finestraPrincipal, const std::function<void(int codi)>& defineixAcces = {});

    // Click handler: closes the company for an exclusive add-on, runs it with the main window
    // disabled, and restores everything afterwards.
    void ExecutaComplement();

    void AplicaIdioma(tZ72Idioma& idioma, const QString& text, const QString& hint) override;
    bool IdiomaSenseTag() const override { return true; }

private:
    QWidget* fPrincipal = nullptr;
};
