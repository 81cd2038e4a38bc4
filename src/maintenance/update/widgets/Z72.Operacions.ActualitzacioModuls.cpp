/*
 * Runs one update from its coded switches to the started installer, as a chain of events the
 * window posts to itself. ObteParametres must come first, then EnviaComprovacio posts the check
 * that fits the operation; the check asks the service, compares dates and picks a panel, and the
 * download step fetches the installer with its signature and starts it. MostraPanell lays out the
 * window for each state and also logs failures and ends runs that are not shown. FiAplicacio is
 * the shared stop flag: the steps test it after waiting, and the loops of
 * ExecutaFinestraActualitzacio turn until it is set.
 */
#include "Z72.Operacions.ActualitzacioModuls.h"

#include "Z72.Actualitzacio.Client.h"
#include "Z72.Actualitzacio.Instalador.h"
#include "Z72.Util.Paths.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStorageInfo>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QEvent::Type TipusMissatge(int parMissatge)
{
    return QEvent::Type(QEvent::User + parMissatge);
}

}  // namespace

TAPFMain::TAPFMain(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("APFMain"));
    resize(560, 420);
    auto* capcalera = new QWidget(this);
    capcalera->setObjectName(QStringLiteral("Capcalera"));
    capcalera->setAutoFillBackground(true);
    capcalera->setStyleSheet(QStringLiteral("#Capcalera { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                                            "stop:0 #dbe9f9, stop:1 #ffffff); }"));
    capcalera->setFixedHeight(70);
    LTitolPrograma = new QLabel(capcalera);
    LTitolPrograma->setObjectName(QStringLiteral("LTitolPrograma"));
    LTitolPrograma->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold;"));
    LDescripcioPrograma = new QLabel(capcalera);
    LDescripcioPrograma->setObjectName(QStringLiteral("LDescripcioPrograma"));
    // Placed by hand: the intro animation moves them into their places.
    LTitolPrograma->setGeometry(kEsquerraCapcalera, kTitolProgramaTop, 520, 30);
    LDescripcioPrograma->setGeometry(kEsquerraCapcalera, kDescripcioProgramaTop, 520, 20);
    fAnimacio = new QTimer(this);
    fAnimacio->setInterval(15);
    connect(fAnimacio, &QTimer::timeout, this, [this] { PasAnimacio(); });

    LTitol = new QLabel(this);
    LTitol->setObjectName(QStringLiteral("LTitol"));
    LTitol->setStyleSheet(QStringLiteral("color: rgb(0, 117, 234); font-size: 12pt; font-weight: bold;"));
    Texte = new QTextEdit(this);
    Texte->setObjectName(QStringLiteral("Texte"));
    Texte->setReadOnly(true);
    Texte2 = new QTextEdit(this);
    Texte2->setObjectName(QStringLiteral("Texte2"));
    Texte2->setReadOnly(true);
    BarraProgres = new QProgressBar(this);
    BarraProgres->setObjectName(QStringLiteral("BarraProgres"));
    LTemps = new QLabel(this);
    LTemps->setObjectName(QStringLiteral("LTemps"));
    LTransferit = new QLabel(this);
    LTransferit->setObjectName(QStringLiteral("LTransferit"));
    LAvisDescarrega = new QLabel(this);
    LAvisDescarrega->setObjectName(QStringLiteral("LAvisDescarrega"));
    LAvisDescarrega->setWordWrap(true);

    BMillores = new QPushButton(this);
    BMillores->setObjectName(QStringLiteral("BMillores"));
    BCorreccions = new QPushButton(this);
    BCorreccions->setObjectName(QStringLiteral("BCorreccions"));
    BInstalar = new QPushButton(this);
    BInstalar->setObjectName(QStringLiteral("BInstalar"));
    BLlegir = new QPushButton(this);
    BLlegir->setObjectName(QStringLiteral("BLlegir"));
    BSortir = new QPushButton(this);
    BSortir->setObjectName(QStringLiteral("BSortir"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    for (QPushButton* b : {BMillores, BCorreccions, BInstalar, BLlegir, BSortir})
        b->setAutoDefault(false);

    auto* botons = new QHBoxLayout;
    botons->addWidget(BMillores);
    botons->addWidget(BCorreccions);
    botons->addStretch();
    botons->addWidget(BInstalar);
    botons->addWidget(BLlegir);
    botons->addWidget(BSortir);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 10);
    l->addWidget(capcalera);
    auto* cos = new QVBoxLayout;
    cos->setContentsMargins(12, 4, 12, 0);
    cos->addWidget(LTitol);
    cos->addWidget(Texte, 1);
    cos->addWidget(Texte2, 1);
    cos->addWidget(BarraProgres);
    cos->addWidget(LTransferit);
    cos->addWidget(LTemps);
    cos->addWidget(LAvisDescarrega);
    cos->addLayout(botons);
    l->addLayout(cos);

    // Posted instead of called, so the click handler returns before the long download begins.
    connect(BInstalar, &QPushButton::clicked, this, [this] { Posta(kMissatgeDescarrega); });
    connect(BSortir, &QPushButton::clicked, this, [this] { BotoSortirClick(); });
    connect(BLlegir, &QPushButton::clicked, this, [this] { BotoLlegirClick(); });
    // The program name is read at the click, not here, because the switches arrive after the
    // constructor. "prog.exe" leads to "PROG_mejoras.htm".
    connect(BMillores, &QPushButton::clicked, this, [this] {
        ObrePagina(QStringLiteral("\\z72\\prg\\revisiones\\") + QFileInfo(Parametres.GNomProgEXE).completeBaseName().toUpper()
                   + QStringLiteral("_mejoras.htm"));
    });
    connect(BCorreccions, &QPushButton::clicked, this, [this] {
        ObrePagina(QStringLiteral("\\z72\\prg\\revisiones\\") + QFileInfo(Parametres.GNomProgEXE).completeBaseName().toUpper()
                   + QStringLiteral("_correcciones.htm"));
    });

    fServei = LlegeixServeiActualitzacio();
    fClient = new tZ72ClientActualitzacio(fServei.Adreca, this);
    // Centres on the area free of task bars, using the size set at the top. For a 1920 × 1040 area
    // at the origin the centres are (959, 519) and (279, 209), which puts the corner at (680,
    // 310).
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

TAPFMain::~TAPFMain() = default;

QString TAPFMain::Tx(const char* parCastella, const char* parCatala) const
{
    return TextActualitzacio(parCastella, parCatala, Parametres.GIdioma);
}

bool TAPFMain::ObteParametres(const QString& parCodificats)
{
    // State of an earlier run is cleared before the new switches are read, so an old stop flag or
    // reply cannot steer this one.
    FiAplicacio = false;
    JaMostratTexte = false;
    SeguirInstalacioSilenciosa = false;
    GNomInstReal.clear();
    GNomTexte.clear();
    ComandaRetornada.clear();
    CodiActualitzacio.clear();
    NovaData = 0;
    const bool valids = LlegeixParametresActualitzacio(DescodificaParametresActualitzacio(parCodificats), Parametres);
    LTitolPrograma->setText(DonaNomPrograma(false));
    LDescripcioPrograma->setText(Parametres.GDescProg);
    setWindowTitle(Parametres.GOperacio == topDownloadModul ? Tx("Actualización Módulos", "Actualització Mòduls")
                                                            : Tx("Servicio de Actualizaciones", "Servei d'Actualitzacions"));
    // Needs the switches in place, since the panel's texts use their language and program name.
    // Neither of these two panels ends a run.
    MostraPanell(Parametres.GOperacio == topDownloadModul ? tPanelConecta : tPanelBuscaAct);
    // A quiet run works hidden: its icon in the notification area brings the window up.
    delete fSafata;
    // FinalitzaActualitzacio tests this pointer, so it must not keep the address of the deleted
    // icon when the new run has none.
    fSafata = nullptr;
    if (valids && !Parametres.GShow && !Parametres.GSilencios && QSystemTrayIcon::isSystemTrayAvailable()) {
        fSafata = new QSystemTrayIcon(QApplication::windowIcon(), this);
        fSafata->setToolTip(windowTitle() + QStringLiteral(" - ") + DonaNomPrograma(false));
        connect(fSafata, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
            if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::Context)
                Posta(kMissatgeSafata);
        });
        fSafata->show();
    }
    return valids;
}

// In a historic run the last four characters of the base name are the year. "PROG2019.EXE" gives
// "PROG", or "PROG Declaraciones 2019" with parAmbAny in Spanish. Names under four characters stay
// whole.
QString TAPFMain::DonaNomPrograma(bool parAmbAny) const
{
    QString nom = QFileInfo(Parametres.GNomProgEXE).completeBaseName();
    if (Parametres.EsHistoric && nom.size() >= 4) {
        const QString any = nom.right(4);
        nom.chop(4);
        if (parAmbAny)
            nom += u' ' + Tx("Declaraciones ", "Declaracions ") + any;
    }
    return nom;
}

void TAPFMain::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!PrimeraVegada)
        return;
    // Intro animation, on the first show only: the title comes down from 36 pixels above its
    // place, the description up from 36 pixels below.
    PrimeraVegada = false;
    TitolProgramaTop = kTitolProgramaTop - 36;
    DescripcioProgramaTop = kDescripcioProgramaTop + 36;
    // The first step runs at once, so the labels leave their final places before the timer first
    // fires. The other 35 pixels take 35 ticks of 15 ms, about half a second.
    PasAnimacio();
    fAnimacio->start();
}

void TAPFMain::PasAnimacio()
{
    if (TitolProgramaTop < kTitolProgramaTop)
        ++TitolProgramaTop;
    if (DescripcioProgramaTop > kDescripcioProgramaTop)
        --DescripcioProgramaTop;
    LTitolPrograma->move(kEsquerraCapcalera, TitolProgramaTop);
    LDescripcioPrograma->move(kEsquerraCapcalera, DescripcioProgramaTop);
    if (AnimacioAcabada())
        fAnimacio->stop();
}

bool TAPFMain::AnimacioAcabada() const
{
    return TitolProgramaTop == kTitolProgramaTop && DescripcioProgramaTop == kDescripcioProgramaTop;
}

// Qt takes over the event and deletes it after delivery, so it has to come from the heap. The step
// runs from the event loop, after the code that posted it has returned to it.
void TAPFMain::Posta(int parMissatge)
{
    QCoreApplication::postEvent(this, new QEvent(TipusMissatge(parMissatge)));
}

void TAPFMain::EnviaComprovacio()
{
    // Operations other than the module download, topCap included, go to the revision check.
    Posta(Parametres.GOperacio == topDownloadModul ? kMissatgeComprovaModul : kMissatgeComprovaRevisio);
}

void TAPFMain::customEvent(QEvent* e)
{
    if (e->type() == TipusMissatge(kMissatgeComprovaRevisio))
        ComprovaNovaRevisio();
    else if (e->type() == TipusMissatge(kMissatgeComprovaModul))
        ComprovaModul();
    else if (e->type() == TipusMissatge(kMissatgeDescarrega))
        DescarregaIInstala();
    else if (e->type() == TipusMissatge(kMissatgeSafata))
        MostraIPortaAlDavant();
    else
        QDialog::customEvent(e);
}

// Turns marked text into formatted text in two passes: the marks are taken out while their ranges
// are noted, then the plain text is set and the ranges are formatted. The positions hold because a
// line break counts as one character both in the string and in the document, which is also why
// carriage returns are dropped first.
void TAPFMain::PosaTexte(const QStringList& parLinies)
{
    Texte->clear();
    QString t = parLinies.join(QLatin1Char('\n'));
    t.remove(QLatin1Char('\r'));
    const QString base = QFileInfo(Parametres.GNomProgEXE).completeBaseName();
    t.replace(QStringLiteral("{x}PROGRAMA{x}"), DonaNomPrograma(true));
    t.replace(QStringLiteral("{x}TITULO{x}"), base.startsWith(QLatin1String("Complemento"))
                                                      || base.startsWith(QStringLiteral("Módulo"))
                                                  ? QString()
                                                  : QStringLiteral("programa "));
    // The mark is three plain characters, a backslash, "x" and "d", not an escape sequence.
    t.replace(QStringLiteral("\\xd"), QStringLiteral("\n"));
    struct Tram {
        qsizetype inici, llarg;
        bool negreta;
    };
    QList<Tram> trams;
    // Takes the leftmost opening mark each time, so later removals do not move a start already
    // stored. In "ab{b}cd{n}e" the mark is at 2; without it "{n}" is found at 4, and the range is
    // start 2, length 2 in "abcde". A range without "{n}" runs to the end of the text.
    for (;;) {
        const qsizetype b = t.indexOf(QLatin1String("{b}")), s = t.indexOf(QLatin1String("{s}"));
        if (b < 0 && s < 0)
            break;
        const bool negreta = s < 0 || (b >= 0 && b < s);
        const qsizetype inici = negreta ? b : s;
        t.remove(inici, 3);
        qsizetype fi = t.indexOf(QLatin1String("{n}"), inici);
        if (fi < 0)
            fi = t.size();
        else
            t.remove(fi, 3);
        trams.append({inici, fi - inici, negreta});
    }
    // Drops closing marks that had no opening one, so they do not show up in the window.
    t.remove(QLatin1String("{n}"));
    Texte->setPlainText(t);
    QTextCursor c(Texte->document());
    for (const Tram& tr : trams) {
        c.setPosition(int(tr.inici));
        c.setPosition(int(tr.inici + tr.llarg), QTextCursor::KeepAnchor);
        QTextCharFormat f;
        if (tr.negreta)
            f.setFontWeight(QFont::Bold);
        else
            f.setFontUnderline(true);
        c.mergeCharFormat(f);
    }
}

// Sets a common base state first and lets each case change what differs, so a panel can follow
// another without leftovers. It does more than paint: the end of the method may write to the log
// and finish the run, so ComandaRetornada must be set before the call.
void TAPFMain::MostraPanell(tTipusPanel parPanell)
{
    PanelActual = parPanell;
    LTitol->setText(Tx("Conexión con el Servidor", "Connexió amb el Servidor"));
    BInstalar->setText(Tx("Actualizar", "Actualitzar"));
    BMillores->setText(Tx("Mejoras", "Millores"));
    BCorreccions->setText(Tx("Correcciones", "Correccions"));
    BSortir->setText(Tx("Salir", "Sortir"));
    BLlegir->setText(Tx("Leer", "Llegir"));
    BarraProgres->hide();
    LTemps->hide();
    LTransferit->hide();
    LAvisDescarrega->hide();
    Texte2->hide();
    Texte->show();
    BMillores->hide();
    BCorreccions->hide();
    BLlegir->hide();
    BInstalar->show();
    BSortir->show();
    BSortir->setEnabled(true);
    BInstalar->setEnabled(false);
    // Shared by the two panels of a found revision. NovaData and the two Mostrar flags must hold
    // the reply's values by now. Historic runs keep the improvements and corrections buttons
    // hidden.
    const auto revisioTrobada = [this](bool disponible) {
        if (Parametres.EsHistoric) {
            BInstalar->show();
        } else {
            BMillores->setVisible(MostrarMejoras);
            BCorreccions->setVisible(MostrarCorrecciones);
        }
        BInstalar->setEnabled(disponible);
        const QDateTime data = DataHoraDOS(NovaData);
        PosaTexte({Tx("Se ha localizado una nueva versión del programa {b}{x}PROGRAMA{x}{n} :",
                      "S'ha localitzat una nova versió del programa {b}{x}PROGRAMA{x}{n} :"),
                   QString(),
                   Tx("Fecha nueva versión a descargar : ", "Data nova versió a descarregar : ")
                       + data.date().toString(QStringLiteral("dd/MM/yyyy"))});
        // A disabled button cannot take the focus, so it goes to the exit button when the revision
        // is not available yet.
        QPushButton* focus = BInstalar->isEnabled() ? BInstalar : BSortir;
        focus->setFocus();
    };
    switch (parPanell) {
    case tPanelBuscaAct:
        BSortir->setText(Tx("Cancelar", "Cancel·lar"));
        PosaTexte({Tx("Buscando nuevas actualizaciones...", "Buscant noves actualitzacions...")});
        break;
    case tPanelConecta:
        BInstalar->hide();
        BSortir->setText(Tx("Cancelar", "Cancel·lar"));
        PosaTexte({Tx("Conectando con el Servidor...", "Connectant amb el Servidor...")});
        break;
    case tPanelNoHayActualizaciones:
        PosaTexte({Tx("No hay ninguna actualización disponible para el programa {b}{x}PROGRAMA{x}{n}",
                      "No hi ha cap actualització disponible pel programa {b}{x}PROGRAMA{x}{n}")});
        BSortir->setFocus();
        break;
    case tPanelError:
        PosaTexte({Tx("Revise que el ordenador esté conectado a Internet.",
                      "Revisi que l'ordinador estigui connectat a Internet."),
                   QString(),
                   Tx("Si su conexión a Internet es correcta, reinténtelo más tarde.",
                      "Si la seva connexió a Internet és correcte, reintenti-ho més tard.")});
        break;
    // The text box is left as it is; ErrorText fills it after this call.
    case tPanelErrorTxt:
        Texte->show();
        BSortir->show();
        BSortir->setEnabled(true);
        BInstalar->hide();
        break;
    case tPanelDownloadQORNovaVerNoFac:
        // Gives the layout with the install button disabled; the text it writes is replaced on the
        // next statement.
        revisioTrobada(false);
        PosaTexte({Tx("Se está preparando una nueva serie de programas, y todavía no está disponible.",
                      "S'està preparant una nova sèrie de programes, i encara no està disponible.")});
        break;
    case tPanelSiActualitzacio:
        revisioTrobada(true);
        break;
    case tPanelTrans:
        LTitol->setText(Tx("Descarga de la Actualización", "Descàrrega de l'Actualització"));
        BarraProgres->setRange(0, 100);
        BarraProgres->setValue(0);
        BarraProgres->show();
        LTemps->clear();
        LTransferit->clear();
        LTemps->show();
        LTransferit->show();
        if (!(Parametres.GOperacio == topDownloadModul && Parametres.EsHistoric)) {
            LAvisDescarrega->setText(Tx("Durante el proceso de descarga se puede seguir trabajando con el programa.",
                                        "Durant el procés de descàrrega es pot seguir treballant amb el programa."));
            LAvisDescarrega->show();
        }
        BSortir->setText(Tx("Cancelar", "Cancel·lar"));
        PosaTexte({Tx("Descargando actualización para el programa {b}{x}PROGRAMA{x}{n}.",
                      "Decarregant actualització pel programa {b}{x}PROGRAMA{x}{n}.")});
        break;
    case tPanelServeiNoOperatiu:
        PosaTexte({Tx("El Servicio no está operativo. Se están realizando tareas de mantenimiento.",
                      "El servei no està operatiu. S'estan realitzant tasques de manteniment.")});
        break;
    case tPanelMostraInformacioTexte:
        BInstalar->hide();
        BSortir->hide();
        BLlegir->show();
        BLlegir->setFocus();
        PosaTexte({Tx("Se ha localizado nueva información acerca del programa {b}{x}PROGRAMA{x}{n}",
                      "S'ha localitzat nova informació del programa {b}{x}PROGRAMA{x}{n}."),
                   QString(),
                   Tx("Para leer dicha información pulsar el botón {b}[Leer]{n}.",
                      "Per llegir-la cal polsar el botó {b}[Llegir]{n}.")});
        break;
    }
    // These four panels stand for failed or unavailable answers, and the service's reply, or the
    // text from ErrorText, goes to the history log. A blank one is skipped.
    const bool registra = parPanell == tPanelError || parPanell == tPanelErrorTxt
                          || parPanell == tPanelDownloadQORNovaVerNoFac || parPanell == tPanelServeiNoOperatiu;
    if (registra && !ComandaRetornada.trimmed().isEmpty())
        GravaHistorial(ComandaRetornada);
    // A run that is not shown has nobody to press the exit button, so it ends here on a failure or
    // when there is nothing new. The panels for a found revision or a release note do not end it.
    if (!Parametres.GShow && (registra || parPanell == tPanelNoHayActualizaciones))
        FinalitzaActualitzacio();
}

void TAPFMain::ErrorText(const QString& parText)
{
    // Set first because MostraPanell writes it to the log. The text goes into the box last,
    // unformatted, because that panel does not supply its own.
    ComandaRetornada = parText;
    MostraPanell(tPanelErrorTxt);
    Texte->setPlainText(parText);
}

void TAPFMain::MostraIPortaAlDavant()
{
    if (!isVisible())
        show();
    raise();
    activateWindow();
}

// Tries the file's modification date, then the date from the switches, then a fixed early date. An
// invalid result means that the error is already on the window.
QDate TAPFMain::DonaDataPrograma()
{
    const QString path = LocalPath(QStringLiteral("C:\\TOVRANE\\") + Parametres.GNomProgEXE);
    if (!Parametres.GNomProgEXE.isEmpty() && QFileInfo(path).isFile())
        return QFileInfo(path).lastModified().date();
    // The running program is not a file of the install root here: its compile date travels
    // with the switches.
    const QDate v = QDate::fromString(QStringLiteral("20") + Parametres.GDataProg, QStringLiteral("yyyyMMdd"));
    if (v.isValid())
        return v;
    // With 1 January 1980 as the program's date, a revision from a later day counts as newer.
    // Silent runs, historic ones and this one program get it instead of an error.
    if (Parametres.GSilencios || Parametres.EsHistoric
        || Parametres.GNomProgEXE.compare(QLatin1String("JOVRASTE.EXE"), Qt::CaseInsensitive) == 0)
        return QDate(1980, 1, 1);
    ErrorText(Tx("Error al abrir C:\\TOVRANE\\", "Error a l'obrir C:\\TOVRANE\\") + Parametres.GNomProgEXE);
    return {};
}

void TAPFMain::ComprovaNovaRevisio()
{
    // Lets waiting paints and clicks through first; the user may leave during this, hence the test
    // of the stop flag below.
    QCoreApplication::processEvents();
    SeguirInstalacioSilenciosa = false;
    if (FiAplicacio)
        return;
    // Without an address no query is made. The message needs someone to read it, so a hidden run
    // just ends.
    if (fServei.Adreca.isEmpty()) {
        if (Parametres.GShow || isVisible())
            ErrorText(Tx("El servicio de actualizaciones no está configurado (SERVICIOS.INI, [actualizaciones] servicio).",
                         "El servei d'actualitzacions no està configurat (SERVICIOS.INI, [actualizaciones] servicio)."));
        else
            FinalitzaActualitzacio();
        return;
    }
    const QDate dataPrograma = DonaDataPrograma();
    // A program date that could not be found is sent as "0". The whole query is scrambled below,
    // where the "&rnd=" letter is added too.
    QString consulta = QStringLiteral("rev=") + Parametres.GDataProg + QStringLiteral("&prog=")
                       + QFileInfo(Parametres.GNomProgEXE).completeBaseName().toUpper() + QStringLiteral("&prgins=")
                       + QFileInfo(Parametres.GNomInst).completeBaseName() + QStringLiteral("&esdistr=0&dataexe=")
                       + (dataPrograma.isValid() ? dataPrograma.toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("0"));
    if (!Parametres.GLProg2.trimmed().isEmpty())
        consulta += QStringLiteral("&prgll=") + Parametres.GLProg2;
    const QString resposta =
        fClient->Consulta(QStringLiteral("/z72/prg/php/z72testnuevarev.php?") + CodificaConsultaActualitzacio(consulta));
    // Leaving the window while the query runs sets the flag, and the reply then no longer matters.
    if (FiAplicacio)
        return;
    ComandaRetornada = resposta;
    CodiActualitzacio = resposta.left(7);
    // Compared through this function because seven characters would cut the three-digit "#Q8#999#"
    // short to "#Q8#999".
    const QString codi = CodiRespostaActualitzacio(resposta);
    tTipusPanel candidat;
    if (codi == QLatin1String("#Q8#999#")) {
        MostraPanell(tPanelServeiNoOperatiu);
        return;
    } else if (codi == QLatin1String("#Q8#20#") || codi == QLatin1String("#Q8#21#")) {
        // Held back instead of shown at once: a release note comes first, and the revision must
        // also prove newer than the program.
        candidat = tPanelSiActualitzacio;
    } else if (codi == QLatin1String("#Q8#24#")) {
        candidat = tPanelDownloadQORNovaVerNoFac;
    } else {
        MostraPanell(tPanelError);
        return;
    }
    // DonaDataPrograma has already reported the missing date, and without it neither the note nor
    // the revision can be compared.
    if (!dataPrograma.isValid())
        return;
    const auto camps = ParsejaRespostaRevisio(resposta);
    if (!camps) {
        // Logged by hand, since this way out shows no panel that would do it.
        GravaHistorial(resposta);
        FinalitzaActualitzacio();
        return;
    }
    NovaData = camps->NovaData;
    MostrarCorrecciones = camps->MostrarCorrecciones;
    MostrarMejoras = camps->MostrarMejoras;
    GNomInstReal = camps->GNomInstReal;
    GNomTexte = camps->GNomTexte;

    const QDate dataNota = DataNotaInformativa(GNomTexte);
    tZ72ConfiguracioActualitzacio config;
    LlegeixConfiguracioActualitzacio(config);
    // A note is due when it is no older than the program and newer than the last one recorded.
    // With a program of 1 March 2024 and a last note of 5 March, one of 10 March is shown. Notes
    // dated 2100 or later are not recorded, so JaMostratTexte is what stops them from coming up
    // twice in a run.
    if (dataNota.isValid() && dataNota >= dataPrograma && (!config.UltimText.isValid() || dataNota > config.UltimText)
        && (dataNota.year() < 2100 || !JaMostratTexte)) {
        if (dataNota.year() < 2100) {
            // Recorded before the panel appears, so the check that follows the reading passes over
            // this note and goes on to the revision.
            config.UltimText = dataNota;
            GravaConfiguracioActualitzacio(config);
        }
        MostraPanell(tPanelMostraInformacioTexte);
        if (Parametres.GSilencios)
            FinalitzaActualitzacio();
        else
            MostraIPortaAlDavant();
        return;
    }
    // Whole days are compared, so a revision of the same day as the program is not newer.
    if (DataHoraDOS(NovaData).date() > dataPrograma) {
        MostraPanell(candidat);
        if (Parametres.GSilencios) {
            SeguirInstalacioSilenciosa = candidat == tPanelSiActualitzacio;
            // This stops just the first waiting loop. ExecutaFinestraActualitzacio then looks at
            // SeguirInstalacioSilenciosa, clears the flag and posts the download.
            FiAplicacio = true;
        } else if (!JaMostratTexte) {
            MostraIPortaAlDavant();
        }
    } else if (Parametres.GShow && !JaMostratTexte) {
        MostraPanell(tPanelNoHayActualizaciones);
    } else {
        FinalitzaActualitzacio();
    }
}

void TAPFMain::ComprovaModul()
{
    QCoreApplication::processEvents();
    SeguirInstalacioSilenciosa = false;
    if (FiAplicacio)
        return;
    const QString resposta = fClient->Consulta(
        QStringLiteral("/z72/prg/php/z72nommod.php?")
        + CodificaConsultaActualitzacio(QStringLiteral("mod=") + QFileInfo(Parametres.GNomInst).completeBaseName().toUpper()));
    if (FiAplicacio)
        return;
    ComandaRetornada = resposta;
    CodiActualitzacio = resposta.left(7);
    if (CodiRespostaActualitzacio(resposta) == QLatin1String("#Q8#999#")) {
        MostraPanell(tPanelServeiNoOperatiu);
        return;
    }
    // Anything but a "#Q8#10#" reply is an error, and so is one whose installer name is not a
    // plain file name.
    if (!resposta.startsWith(QLatin1String("#Q8#10#"))) {
        MostraPanell(tPanelError);
        return;
    }
    GNomInstReal = ParsejaRespostaModul(resposta);
    if (GNomInstReal.isEmpty()) {
        MostraPanell(tPanelError);
        return;
    }
    // A historic module carries its date in the last eight characters of the installer's name:
    // "X20240315" is 15 March 2024. An absent program is downloaded straight away, an older one is
    // offered first, and a current one ends in the panel or the end of the run.
    if (Parametres.EsHistoric) {
        const QDate nova = QDate::fromString(GNomInstReal.right(8), QStringLiteral("yyyyMMdd"));
        const QString path = LocalPath(QStringLiteral("C:\\TOVRANE\\") + Parametres.GNomProgEXE);
        const bool existeix = QFileInfo(path).isFile();
        const QDate programa = existeix ? QFileInfo(path).lastModified().date() : QDate(1980, 1, 1);
        if (!existeix) {
            Posta(kMissatgeDescarrega);
        } else if (nova.isValid() && nova > programa) {
            // The panel prints its date from NovaData, so the day is stored there first, as
            // midnight in DOS form.
            NovaData = ValorDataHoraDOS(QDateTime(nova, QTime(0, 0)));
            MostraPanell(tPanelSiActualitzacio);
            MostraIPortaAlDavant();
        } else if (Parametres.GShow) {
            MostraPanell(tPanelNoHayActualizaciones);
        } else {
            FinalitzaActualitzacio();
        }
        return;
    }
    // Other modules are downloaded without comparing dates.
    Posta(kMissatgeDescarrega);
    MostraIPortaAlDavant();
}

// The clock starts at the first call with a known total, so connection time does not spoil the
// estimate. With 2,500,000 of 10,000,000 bytes after 10 seconds the bar stands at 250 of 1000, the
// time left is 10 × 7.5 / 2.5 + 1 = 31 seconds, and the text reads 2500 of 10000 Kbytes.
void TAPFMain::ProgresTransferencia(qint64 parRebut, qint64 parTotal)
{
    if (parTotal > 0 && !HoraInicial.isValid())
        HoraInicial = QDateTime::currentDateTime();
    // Keeps the window painting and the cancel button working during the transfer.
    QCoreApplication::processEvents();
    if (parTotal <= 0)
        return;
    BarraProgres->setRange(0, 1000);
    BarraProgres->setValue(int(parRebut * 1000 / parTotal));
    const auto resta = SegonsRestants(HoraInicial.msecsTo(QDateTime::currentDateTime()), parTotal, parRebut);
    if (resta)
        LTemps->setText(Tx("Tiempo restante : ", "Temps restant : ") + TextTempsRestant(*resta, Parametres.GIdioma));
    LTransferit->setText(Tx("Transferido : ", "Tramès : ") + QString::number(parRebut / 1000) + QStringLiteral(" de ")
                         + QString::number(parTotal / 1000) + QStringLiteral(" Kbytes "));
}

void TAPFMain::DescarregaIInstala()
{
    // Also disables the install button, so a second click cannot start another download beside
    // this one.
    MostraPanell(tPanelTrans);
    PreparaCarpetaDescarrega();
    const QString carpeta = CarpetaDescarregaActualitzacio();
    const QString desti = carpeta + QLatin1Char('/') + GNomInstReal + QStringLiteral(".EXE");
    QFile::remove(desti);
    // Measured on the volume that holds the download folder, which may differ from the system's.
    const QStorageInfo disc(carpeta);
    if (!EspaiSuficientDescarrega(disc.bytesAvailable())) {
        if (Parametres.GSilencios) {
            FinalitzaActualitzacio();
            return;
        }
        ErrorText(Tx("No hay suficiente espacio disponible en el disco  ", "No hi ha prou espai al disc ") + disc.rootPath());
        return;
    }
    QFile f(desti);
    // The name is tested before the open, so a name with a path in it creates no file here.
    if (!EsNomFitxerSimple(GNomInstReal + QStringLiteral(".EXE")) || !f.open(QIODevice::WriteOnly)) {
        FinalitzaActualitzacio();
        return;
    }
    // Narrowed to the owner before the first byte is written.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QString cami = (Parametres.GOperacio == topDownloadModul ? QStringLiteral("/z72/prg/modulos/")
                                                                   : QStringLiteral("/z72/prg/revisiones/"))
                         + GNomInstReal + QStringLiteral(".EXE");
    // An invalid time makes ProgresTransferencia start its clock again for this transfer.
    HoraInicial = QDateTime();
    const bool ok = fClient->Descarrega(cami, f, [this](qint64 r, qint64 t) { ProgresTransferencia(r, t); });
    if (!FiAplicacio)
        BarraProgres->setValue(BarraProgres->maximum());
    const qint64 mida = f.size();
    f.close();
    // A transfer that reports success but leaves an empty file counts as failed.
    if (ok && mida > 0) {
        // The detached signature beside it; without one the installer stays where it is.
        QFile sig(FitxerSignatura(desti));
        if (sig.open(QIODevice::WriteOnly)) {
            sig.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            const bool signatura = fClient->Descarrega(cami + QStringLiteral(".sig"), sig);
            sig.close();
            // A file left by a failed transfer must not pass for the installer's signature.
            if (!signatura)
                sig.remove();
        }
        // The run can no longer be cancelled from here; Escape obeys the same state. If the start
        // fails, the panel set by ErrorText enables the button again.
        BSortir->setEnabled(false);
        LTemps->setText(Tx("Arrancando instalador", "Arrancant instal·lador"));
        LTransferit->clear();
        const QStringList arguments = Parametres.GSilencios ? QStringList{QStringLiteral("/SILENT")} : QStringList{};
        tZ72ResultatSignatura signatura = rsCorrecta;
        if (ExecutaInstaladorVerificat(desti, arguments, fServei.ClauPublica, &signatura)) {
            FinalitzaActualitzacio();
            return;
        }
        // Tells the two failures apart: another value means the signature was not accepted, while
        // rsCorrecta means the installer could not be started. A silent run writes the signature
        // result to the log instead of the window.
        if (signatura != rsCorrecta) {
            if (Parametres.GSilencios) {
                GravaHistorial(TextResultatSignatura(signatura, Parametres.GIdioma) + u' ' + desti);
                FinalitzaActualitzacio();
                return;
            }
            ErrorText(TextResultatSignatura(signatura, Parametres.GIdioma) + QLatin1Char('\n') + desti);
        } else {
            ErrorText(QStringLiteral("Error ") + QString::number(-1)
                      + Tx(" al ejecutar instalador ", " executant instal·lador ") + QStringLiteral(" ") + desti);
        }
        return;
    }
    // A cancelled transfer ends here as well, without an error message, since the user asked for
    // it.
    if (Parametres.GSilencios || FiAplicacio) {
        FinalitzaActualitzacio();
        return;
    }
    ErrorText(Tx("Error al descargar archivo ", "Error al descarregar arxiu ") + GNomInstReal + QStringLiteral(".EXE"));
}

// Sets the flag that ends the waiting loops, which is all a hidden run needs; a visible window is
// closed too, except in a silent run. Calling it twice does no harm, because the window is hidden
// by then.
void TAPFMain::FinalitzaActualitzacio()
{
    FiAplicacio = true;
    if (fSafata)
        fSafata->hide();
    if (!Parametres.GSilencios && isVisible())
        done(QDialog::Accepted);
}

void TAPFMain::ObrePagina(const QString& parCami)
{
    const QString adreca = fClient->Adreca(parCami);
    if (adreca.isEmpty())
        return;
    // Noted even when the environment variable keeps the browser from opening. An empty address is
    // not noted.
    PaginesObertes << adreca;
    if (qEnvironmentVariableIsEmpty("QUORVA_SENSE_NAVEGADOR"))
        QDesktopServices::openUrl(QUrl(adreca));
}

void TAPFMain::BotoLlegirClick()
{
    ObrePagina(QStringLiteral("\\z72\\prg\\textos_al_actualizar\\") + QFileInfo(GNomTexte).completeBaseName().toUpper()
               + QStringLiteral(".htm"));
    BMillores->hide();
    BCorreccions->hide();
    BLlegir->hide();
    BInstalar->show();
    BSortir->show();
    // Set before the new check is posted, so that check goes past the note and on to the revision.
    JaMostratTexte = true;
    EnviaComprovacio();
}

void TAPFMain::BotoSortirClick()
{
    // The transfer is cancelled before the run is ended. The last step serves a window that
    // FinalitzaActualitzacio leaves open, that of a silent run.
    fClient->Cancela();
    FinalitzaActualitzacio();
    if (isVisible())
        done(QDialog::Rejected);
}

void TAPFMain::closeEvent(QCloseEvent* e)
{
    // Closing by the window frame does not go through the exit button, so the flag is set here to
    // stop the steps and loops.
    FiAplicacio = true;
    QDialog::closeEvent(e);
}

void TAPFMain::keyPressEvent(QKeyEvent* e)
{
    // Escape works as the exit button does and is swallowed while that button is hidden or
    // disabled. Passed on to QDialog, it would close the window in the middle of starting the
    // installer.
    if (e->key() == Qt::Key_Escape) {
        if (BSortir->isEnabled() && BSortir->isVisible())
            BotoSortirClick();
        return;
    }
    QDialog::keyPressEvent(e);
}

void ExecutaFinestraActualitzacio(const QString& parCodificats)
{
    TAPFMain f;
    if (!f.ObteParametres(parCodificats))
        return;
    // The event waits in the queue until exec() or the loop below delivers it, so posting before
    // either of them is enough.
    f.EnviaComprovacio();
    if (f.Parametres.GShow) {
        f.exec();
        return;
    }
    while (!f.FiAplicacio)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 100);
    // The second half of a silent run. The flag must be cleared first, or the loop below would end
    // before the download event is delivered.
    if (f.Parametres.GSilencios && f.SeguirInstalacioSilenciosa) {
        f.FiAplicacio = false;
        QCoreApplication::postEvent(&f, new QEvent(QEvent::Type(QEvent::User + TAPFMain::kMissatgeDescarrega)));
        while (!f.FiAplicacio)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 100);
    }
    // A quiet run that found something shows its window until the user leaves it.
    while (f.isVisible() && !f.FiAplicacio)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 100);
}

// True means that a switch text was found, not that the update worked: invalid switches end the
// run at once and still answer true. A text passed in directly wins over the arguments.
bool ExecutaActualitzacioLiniaComandes(const QString& parCodificats, const QStringList& parArguments)
{
    const QString p = parCodificats.isEmpty() ? BuscaParametresActualitzacio(parArguments) : parCodificats;
    if (p.isEmpty())
        return false;
    ExecutaFinestraActualitzacio(p);
    return true;
}
