/*
 * Lets the user pick or type a database server, tests it and moves the running program to it. The
 * combo box rows and the lists of engines, users and passwords run in parallel, so a row number
 * finds the data of its server in each. The button leads to AplicaServidor, which tries one engine
 * and then the other on a separate connection object; the main connections are switched after a
 * test succeeds, and the settings are written after the switch. The dialog stays open when any
 * step before the writing fails.
 */
#include "Z72.Core.CfgServidor.h"

#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.ServerSettings.h"
#include "Z72.Util.Clau.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QColor kColorTitol(0, 117, 234);
constexpr int kTextUsuariRefusat = 602;
constexpr int kTextServidorInaccessible = 604;

QString servidorDeIP(const QString& ip)
{
    // The connection text separates its parts with the character of code 1; the server name is the
    // part before the first one, or the whole text when there is none.
    return ip.section(QChar(1), 0, 0);
}
}  // namespace

TZ72BD_cfgServidorF::TZ72BD_cfgServidorF(tZ72DadesDeThread& principal, bool mostraUsuari, QWidget* parent)
    : QDialog(parent)
    , fPrincipal(principal)
{
    setWindowTitle(QStringLiteral("Configuración"));
    auto* layout = new QVBoxLayout(this);

    auto* titol = new QLabel(QStringLiteral("Seleccionar Servidor"), this);
    QFont f = titol->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    titol->setFont(f);
    titol->setStyleSheet(QStringLiteral("color: %1;").arg(kColorTitol.name()));
    layout->addWidget(titol);

    auto* marc = new QFrame(this);
    marc->setFrameShape(QFrame::Box);
    // The selector needs the object name set below. It limits the border to this frame: QLabel
    // derives from QFrame, so a plain QFrame rule would also frame the labels inside.
    marc->setStyleSheet(QStringLiteral("QFrame#marc { border: 1px solid %1; }").arg(kColorTitol.name()));
    marc->setObjectName(QStringLiteral("marc"));
    auto* grid = new QGridLayout(marc);
    ComboBoxServidor = new QComboBox(marc);
    ComboBoxServidor->setEditable(true);
    ComboBoxServidor->setObjectName(QStringLiteral("ComboBoxServidor"));
    EUsuari = new QLineEdit(marc);
    EUsuari->setObjectName(QStringLiteral("EUsuari"));
    EClau = new QLineEdit(marc);
    EClau->setObjectName(QStringLiteral("EClau"));
    EClau->setEchoMode(QLineEdit::Password);
    fLUsuari = new QLabel(QStringLiteral("Usuario SQL"), marc);
    fLClau = new QLabel(QStringLiteral("Clave SQL"), marc);
    grid->addWidget(new QLabel(QStringLiteral("Nombre del servidor"), marc), 0, 0);
    grid->addWidget(ComboBoxServidor, 0, 1);
    grid->addWidget(fLUsuari, 1, 0);
    grid->addWidget(EUsuari, 1, 1);
    grid->addWidget(fLClau, 2, 0);
    grid->addWidget(EClau, 2, 1);
    layout->addWidget(marc);

    BotoINT = new QPushButton(DonaTextIdioma(104), this);
    BotoINT->setObjectName(QStringLiteral("BotoINT"));
    BotoINT->setDefault(true);
    layout->addWidget(BotoINT, 0, Qt::AlignRight);

    // The running server first, with the engine of the file's main section; then the numbered ones.
    const tZ72ConfiguracioServidor config = LlegeixConfiguracioServidor({}, AdmetMySql, true);
    // Every row added to the combo box needs one entry in each of the three lists, in the same
    // order; a missing one would shift the data of all later servers.
    LListaUsuarisAnteriors.append(config.Usuari);
    LlistaPasswordsAnteriors.append(config.Clau);
    ComboBoxServidor->addItem(servidorDeIP(fPrincipal.IPServidor));
    fEngines.append(config.Engine);
    for (const tZ72ServidorConfigurat& e : config.Altres) {
        ComboBoxServidor->addItem(e.Servidor);
        fEngines.append(e.Engine);
        LListaUsuarisAnteriors.append(e.Usuari);
        LlistaPasswordsAnteriors.append(e.Clau);
    }
    ComboBoxServidor->setCurrentIndex(0);
    ComboBoxServidor->setEditText(servidorDeIP(fPrincipal.IPServidor));
    // Called by hand because the signal is connected further down, once the lists are complete.
    ComboBoxServidorChange();
    mostraUsuaris(mostraUsuari);

    connect(ComboBoxServidor, &QComboBox::currentTextChanged, this, &TZ72BD_cfgServidorF::ComboBoxServidorChange);
    connect(BotoINT, &QPushButton::clicked, this, &TZ72BD_cfgServidorF::BotoINTClick);
}

TZ72BD_cfgServidorF::~TZ72BD_cfgServidorF() = default;

// Hidden boxes keep their text, and the test, the switch and the saved settings go on using it.
void TZ72BD_cfgServidorF::mostraUsuaris(bool visible)
{
    for (QWidget* w : {static_cast<QWidget*>(fLUsuari), static_cast<QWidget*>(EUsuari),
                       static_cast<QWidget*>(fLClau), static_cast<QWidget*>(EClau)})
        w->setVisible(visible);
    adjustSize();
}

// Brings back the user and password remembered for the server typed, or clears both when it is not
// listed, so that those of one server are not offered to another.
void TZ72BD_cfgServidorF::ComboBoxServidorChange()
{
    const QString typed = ComboBoxServidor->currentText().trimmed().toLower();
    for (int i = 0; i < ComboBoxServidor->count(); ++i) {
        // Case and outer spaces do not count. The first match wins, so the running server in row 0
        // goes before a numbered entry of the same name.
        if (ComboBoxServidor->itemText(i).trimmed().toLower() == typed) {
            EUsuari->setText(LListaUsuarisAnteriors.value(i));
            EClau->setText(LlistaPasswordsAnteriors.value(i));
            return;
        }
    }
    EUsuari->clear();
    EClau->clear();
}

QString TZ72BD_cfgServidorF::ipTeclejat() const
{
    // Counterpart of servidorDeIP: name, user and password travel together in the one connection
    // text.
    return ComposaIPServidor(ComboBoxServidor->currentText().trimmed(), EUsuari->text(), EClau->text());
}

tZ72DriverResultatTestConnexio TZ72BD_cfgServidorF::ProvaServidor(tZ72Engine engine)
{
    if (engine == te_MySql && !AdmetMySql)
        return te_rtc_No;
    // The test runs on an object of its own with the main one's identity, so a failed attempt
    // leaves the program's open connections as they are.
    tZ72DadesDeThread prova(fPrincipal.Identitat());
    prova.IPServidor = ipTeclejat();
    prova.Engine = engine;
    try {
        return prova.TestConnexioServidor();
    } catch (const Exception&) {
        return te_rtc_No;  // an engine without a driver on this workstation
    }
}

void TZ72BD_cfgServidorF::BotoINTClick()
{
    // Same server and already connected: there is nothing to switch, so the dialog closes without
    // a test and without writing the settings.
    if (ComboBoxServidor->currentText() == servidorDeIP(fPrincipal.IPServidor)
        && fPrincipal.ConnexioComu().Connected()) {
        accept();
        return;
    }
    AplicaServidor();
}

// Runs test, switch and save in that order, and accepts the dialog after the last one even if the
// settings could not be written.
void TZ72BD_cfgServidorF::AplicaServidor()
{
    // A typed server that is not in the list is tried on MySQL first.
    tZ72Engine engine = te_MySql;
    const QString typed = ComboBoxServidor->currentText().trimmed().toLower();
    for (int i = 0; i < ComboBoxServidor->count(); ++i) {
        if (ComboBoxServidor->itemText(i).trimmed().toLower() == typed) {
            engine = fEngines.value(i, te_FireBird);
            break;
        }
    }
    tZ72DriverResultatTestConnexio r = ProvaServidor(engine);
    // The other engine is tried just when there was no answer; a refused user means that a server
    // was found. With MySQL not admitted, an unlisted server gets te_rtc_No at once and goes on to
    // Firebird.
    if (r == te_rtc_No) {
        engine = engine == te_MySql ? te_FireBird : te_MySql;
        r = ProvaServidor(engine);
    }
    const QString nom = ComboBoxServidor->currentText().trimmed();
    if (r == te_rtc_UsuariPswIncorrecte) {
        // The boxes may have been hidden when the dialog opened; the user needs them now to
        // correct the entry and press the button again.
        mostraUsuaris(true);
        MostraInformacio(DonaTextIdioma(kTextUsuariRefusat).arg(nom), windowTitle());
        return;
    }
    if (r == te_rtc_No) {
        MostraInformacio(DonaTextIdioma(kTextServidorInaccessible).arg(nom), windowTitle());
        return;
    }
    const QString ip = ipTeclejat();
    // When the program has set OnAplicaServidor, it makes the switch in place of canviaServidor,
    // and its result is treated the same way.
    const bool enUs = OnAplicaServidor ? OnAplicaServidor(engine, ip) : canviaServidor(engine, ip);
    if (!enUs) {
        MostraInformacio(DonaTextIdioma(kTextServidorInaccessible).arg(nom), windowTitle());
        return;
    }
    // The program now works on that server; settings that could not be written are told, so
    // that the next start on the old server is no surprise.
    if (!gravaConfiguracio(engine))
        MostraInformacio(QStringLiteral("Se trabaja con el servidor %1, pero no se ha podido guardar la configuración "
                                        "en %2: el próximo inicio usará la anterior.")
                             .arg(nom, FitxerConfiguracioServidor()),
                         windowTitle());
    accept();
}

// Switches the main connections, or returns false with the previous engine and connection text
// restored.
bool TZ72BD_cfgServidorF::canviaServidor(tZ72Engine engine, const QString& ipServidor)
{
    const tZ72Engine engineAnterior = fPrincipal.Engine;
    const QString ipAnterior = fPrincipal.IPServidor;
    // The databases are closed while Engine and IPServidor still describe the server they were
    // opened on. Here the common one alone is opened again.
    fPrincipal.TancaBDComu();
    fPrincipal.TancaBDTextesiAnnexes();
    fPrincipal.TancaBDCorrespondencia();
    fPrincipal.Engine = engine;
    fPrincipal.IPServidor = ipServidor;
    if (fPrincipal.ObraBDComu() && fPrincipal.ConnexioComu().Connected())
        return true;
    // Back to the server that worked.
    fPrincipal.TancaBDComu();
    fPrincipal.Engine = engineAnterior;
    fPrincipal.IPServidor = ipAnterior;
    fPrincipal.ObraBDComu();
    return false;
}

// Makes the chosen server the main section and lists the rest as numbered ones, so the server used
// until now stays available for the next time.
bool TZ72BD_cfgServidorF::gravaConfiguracio(tZ72Engine engine)
{
    tZ72ConfiguracioServidor c;
    c.Servidor = ComboBoxServidor->currentText().trimmed();
    c.Engine = engine;
    c.Usuari = EUsuari->text();
    c.Clau = EClau->text();
    // The installation's folder on the server is the site's, not the dialog's: kept as the file has it.
    c.Carpeta = LlegeixConfiguracioServidor({}, true, false).Carpeta;
    const QString actual = c.Servidor.toLower();
    for (int i = 0; i < ComboBoxServidor->count(); ++i) {
        const QString nom = ComboBoxServidor->itemText(i).trimmed();
        // The chosen server is left out of the numbered ones, or it would appear twice in the list
        // at the next opening. The others keep the data read when the dialog opened.
        if (nom.isEmpty() || nom.toLower() == actual)
            continue;
        c.Altres.append({nom, fEngines.value(i, te_FireBird), LListaUsuarisAnteriors.value(i),
                         LlistaPasswordsAnteriors.value(i)});
    }
    return GravaConfiguracioServidor(c);
}

// Modal; returns QDialog::Accepted when the program stays on its server or has moved to another,
// and Rejected when the user closes the dialog.
int MostraConfiguracioServidor(tZ72DadesDeThread& principal, bool mostraUsuari, QWidget* parent)
{
    TZ72BD_cfgServidorF dialeg(principal, mostraUsuari, parent);
    return dialeg.exec();
}
