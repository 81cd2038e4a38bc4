#include "Z72.Finestres.Error.h"

#include "Z72.Controls.Idioma.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DataWrites.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.RegistreEsdeveniments.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.System.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

// Id of the error window's caption text.
constexpr int kTagFinestraError = 3458;
// Red of the title (0x00BBGGRR).
constexpr TColor kColorTitol = 234;

// Set while a report is on screen: an error raised meanwhile (by a paint of the report window
// itself) is only logged, never stacked into a second window.
bool gMostrantError = false;

QString TextOReserva(int id, const char* reserva)
{
    return TextIdiomaOReserva(id, QString::fromUtf8(reserva));
}

QString TextIntroduccio()
{
    return QStringList{TextOReserva(3451, "Se ha producido un error durante la ejecución del programa."),
                       QString(),
                       TextOReserva(3452, "Para facilitar la localización del error, le rogamos anote la "
                                          "información detallada a"),
                       TextOReserva(3453, "continuación, junto con los pasos que ha realizado antes de producirse "
                                          "el error. Si lo"),
                       TextOReserva(3454, "desea puede imprimir esta pantalla pulsando el botón IMPRIMIR."),
                       QString(),
                       TextOReserva(3455, "Para continuar la ejecución del programa, pruebe de accionar el botón "
                                          "REINTENTAR y,"),
                       TextOReserva(3456, "si no lo consigue, pulse el botón CANCELAR para salir de la aplicación.")}
        .join(u'\n');
}

// The report's context as the error window fills it: the window that was active and the
// focused control, taken before the error window exists.
struct tContextActiu {
    QString Finestra;
    bool EsPrincipal = false;
    QString Control;
};

tContextActiu ContextActiu()
{
    tContextActiu c;
    QWidget* activa = QApplication::activeWindow();
    if (activa) {
        const QObject* principal = ExisteixGLOB() ? GLOB().FinestraPrincipal() : nullptr;
        c.EsPrincipal = principal && principal == activa;
        c.Finestra = c.EsPrincipal ? TextIdiomaOReserva(1, QStringLiteral("Ventana principal")) : activa->windowTitle();
    }
    if (QWidget* focus = QApplication::focusWidget())
        c.Control = focus->objectName();
    return c;
}

// Keeps the arrow keys away from the buttons, so that they never move the focus between them.
class tSenseFletxes : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent*>(e)->key()) {
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down: return true;
            default: break;
            }
        }
        return QObject::eventFilter(watched, e);
    }
};

}  // namespace

TZ72FinestraError::TZ72FinestraError(QWidget* aOwner) : TZ72FinestraF(aOwner, 0, tZ72Opcions())
{
    setObjectName(QStringLiteral("TZ72FinestraError"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* capcalera = new QHBoxLayout;
    ImageIcona = new QLabel(this);
    ImageIcona->setObjectName(QStringLiteral("ImageIcona"));
    Titol = new QLabel(this);
    Titol->setObjectName(QStringLiteral("Titol"));
    QFont f = Titol->font();
    f.setPointSize(14);
    f.setBold(true);
    Titol->setFont(f);
    capcalera->addWidget(ImageIcona);
    capcalera->addWidget(Titol, 1);

    Introduccio = new QTextEdit(this);
    Introduccio->setObjectName(QStringLiteral("Introduccio"));
    Introduccio->setReadOnly(true);
    Introduccio->setFrameShape(QFrame::NoFrame);
    Introduccio->setFixedHeight(130);

    LInformacion = new QLabel(this);
    LInformacion->setObjectName(QStringLiteral("LInformacion"));

    MemoDetallat = new QPlainTextEdit(this);
    MemoDetallat->setObjectName(QStringLiteral("MemoDetallat"));
    MemoDetallat->setReadOnly(true);
    MemoDetallat->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* botons = new QHBoxLayout;
    BotoImprimir = new QPushButton(this);
    BotoImprimir->setObjectName(QStringLiteral("BotoImprimir"));
    BotoReintentar = new QPushButton(this);
    BotoReintentar->setObjectName(QStringLiteral("BotoReintentar"));
    BotoCancelar = new QPushButton(this);
    BotoCancelar->setObjectName(QStringLiteral("BotoCancelar"));
    botons->addWidget(BotoImprimir);
    botons->addStretch(1);
    botons->addWidget(BotoReintentar);
    botons->addWidget(BotoCancelar);
    auto* senseFletxes = new tSenseFletxes(this);
    for (QPushButton* b : {BotoImprimir, BotoReintentar, BotoCancelar}) {
        b->setAutoDefault(false);
        b->installEventFilter(senseFletxes);
    }

    auto* disposicio = new QVBoxLayout(this);
    disposicio->addLayout(capcalera);
    disposicio->addWidget(Introduccio);
    disposicio->addWidget(LInformacion);
    disposicio->addWidget(MemoDetallat, 1);
    disposicio->addLayout(botons);
    resize(640, 520);

    connect(BotoImprimir, &QPushButton::clicked, this, [this] { BotoImprimirClick(); });
    connect(BotoReintentar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(BotoCancelar, &QPushButton::clicked, this, [this] { done(mrYes); });
}

void TZ72FinestraError::FormCreate()
{
    TZ72FinestraF::FormCreate();
    SonaAvis(TipusAvis::Error);
    const QString programa = ExisteixGLOB() ? GLOB().Programa() : QString();
    setWindowTitle(u' ' + TextOReserva(kTagFinestraError, "Error en") + u' ' + programa);
    Titol->setText(TextOReserva(3450, "Error de Ejecución"));
    QPalette p = Titol->palette();
    p.setColor(QPalette::WindowText, QColorDeTColor(kColorTitol));
    Titol->setPalette(p);
    ImageIcona->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(32, 32));
    Introduccio->setTextColor(Qt::black);
    Introduccio->setPlainText(TextIntroduccio());
    LInformacion->setText(TextOReserva(3457, "Información:"));
    BotoImprimir->setText(TextOReserva(112, "Imprimir"));
    BotoReintentar->setText(QStringLiteral("Reintentar"));
    BotoCancelar->setText(QStringLiteral("Cancelar"));
    MemoDetallat->clear();
}

void TZ72FinestraError::BotoImprimirClick()
{
    const QPrinterInfo predeterminada = QPrinterInfo::defaultPrinter();
    if (predeterminada.isNull()) {
        MostraMissatge(TextOReserva(3478, "No hay ninguna impresora predeterminada."), mtWarning, mbOK, 0,
                       windowTitle(), mrNone);
        return;
    }
    QPrinter impressora(predeterminada);
    ImprimeInforme(impressora);
}

void TZ72FinestraError::ImprimeInforme(QPagedPaintDevice& parDispositiu)
{
    QPainter pintor;
    if (!pintor.begin(&parDispositiu))
        return;
    pintor.setFont(QFont(QStringLiteral("Arial"), 11));
    const int h = pintor.fontMetrics().height() * 3 / 2;
    auto linia = [&](int k, const QString& text) { pintor.drawText(100, k * h, text); };
    const tZ72InformeError& i = Informe;
    linia(1, TextOReserva(3468, "INFORME DE ERROR"));
    linia(3, TextOReserva(3458, "Error en") + u' ' + i.Programa + u' ' + i.Revisio
                 + TextOReserva(3469, " compilado el ") + i.DataCompilacio);
    linia(4, TextEtiquetaError(3470) + i.NumEmpresa + u'/' + i.Exercici);
    linia(5, TextOReserva(3471, "Usuario : ") + i.Usuari);
    linia(6, TextOReserva(3472, "Fecha/Hora : ") + i.Moment.toString(QStringLiteral("dd/MM/yyyy")) + u' '
                 + i.Moment.toString(QStringLiteral("hh:mm:ss")));
    const QStringList memo = MemoDetallat->toPlainText().split(u'\n');
    // The window and system lines are the report's fifth and sixth.
    linia(7, memo.value(4));
    linia(8, memo.value(5));
    for (int n = 6; n < memo.size(); ++n)
        linia(n + 4, memo.at(n));
    linia(int(memo.size()) + 4, TextOReserva(3475, "--- Fin del informe ---"));
    pintor.end();
}

void TZ72FinestraError::GestionaExcepcio(QObject* Sender, const std::exception& E)
{
    const auto* propia = dynamic_cast<const Exception*>(&E);
    GestionaExcepcio(Sender, propia ? propia->message() : QString::fromUtf8(E.what()));
}

namespace {

// A step that failed on a closed connection of the session (lost, and not opened again) is no
// fault of the program: the person is told so and offered to connect again, every time. True when
// the connections were opened again and the step may be given again; any other failure goes to
// the error window (false).
bool GestionaFallada(const QString& parMissatge)
{
    QStringList pila;
    DonaPilaCridadesError(pila);
    if (!gMostrantError && ConnexioSessioTancada()) {
        GravaErrorRegistreEsdeveniments(RecullInformeError(parMissatge, pila, QString(), false, QString()));
        QString motiu;
        bool repetible = false;
        if (OfereixReconnexioConnexioTancada(&motiu, &repetible))
            return repetible;
        if (!motiu.isEmpty() && !HooksSessio().PreguntaReconnecta)
            MostraMissatge(motiu, mtWarning, mbOK, 0, DonaNomPrograma(), bdAceptar);
        return false;
    }
    MostraFinestraError(parMissatge, pila);
    return false;
}

}  // namespace

void TZ72FinestraError::GestionaExcepcio(QObject*, const QString& parMissatge)
{
    GestionaFallada(parMissatge);
}

int MostraFinestraError(const QString& parMissatge, const QStringList& parPila)
{
    const tContextActiu context = ContextActiu();
    const tZ72InformeError informe =
        RecullInformeError(parMissatge, parPila, context.Finestra, context.EsPrincipal, context.Control);
    GravaErrorRegistreEsdeveniments(informe);
    // The flag file only keeps the window away; the report is logged all the same.
    if (gMostrantError || QFileInfo::exists(LocalPath(QStringLiteral("Z72NE.TXT"))))
        return mrCancel;

    gMostrantError = true;
    TZ72FinestraError finestra(QApplication::activeWindow());
    finestra.ExecutaFormCreate();
    finestra.FinestraActiva = context.Finestra;
    finestra.ControlActiu = context.Control;
    finestra.Missatge = parMissatge;
    finestra.Informe = informe;
    finestra.MemoDetallat->setPlainText(LiniesInformeError(informe).join(u'\n'));
    finestra.Centra();
    const int resultat = finestra.exec();
    gMostrantError = false;
    if (resultat == mrYes)
        AcabaProgramaPerError();
    return resultat;
}

void TancaSessioPerError()
{
    if (!ExisteixGLOB())
        return;
    tZ72GLOB& g = GLOB();
    // Every step on its own: a failing one must not keep the others from running.
    try {
        g.MarcaUsuariActiu(g.LUsuari(), false);
    } catch (...) {
    }
    try {
        if (g.LockUsuariPerThreadPrincipal)
            g.LockUsuariPerThreadPrincipal->Release_Lock();
    } catch (...) {
    }
    if (!g.ThreadPrincipal)
        return;
    tZ72DadesDeThread& p = *g.ThreadPrincipal;
    const std::function<void()> tancaments[] = {
        [&p] { p.TancaBDEmpresa(); },       [&p] { p.TancaBDTextesiAnnexes(); },
        [&p] { p.TancaBDCorrespondencia(); }, [&p] { p.TancaBDDRAVIK(); },
        [&p] { p.TancaBDComu(); },
    };
    for (const auto& tanca : tancaments) {
        try {
            tanca();
        } catch (...) {
        }
    }
}

void AcabaProgramaPerError()
{
    TancaSessioPerError();
    // At once: no window closes, no destructor of the program runs on the broken state.
    std::_Exit(1);
}

namespace {

// Something the person did (a key, a shortcut, a mouse button), which can be given again.
bool EsEventEntrada(const QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

// An event given again after a reconnection is being delivered: its own failure is never repeated.
bool gRepetint = false;

// Gives parEvent to parReceptor again, as the person did it once more.
void RepeteixEntrada(QObject* parReceptor, const QEvent& parEvent,
                     const std::function<bool(QObject*, QEvent*)>& parLliura)
{
    gRepetint = true;
    auto fi = qScopeGuard([] { gRepetint = false; });
    // A button clicks on the release only after its own press: a failed click is given both.
    if (parEvent.type() == QEvent::MouseButtonRelease) {
        const auto& r = static_cast<const QMouseEvent&>(parEvent);
        QMouseEvent premut(QEvent::MouseButtonPress, r.position(), r.scenePosition(), r.globalPosition(), r.button(),
                           r.buttons() | r.button(), r.modifiers(), r.pointingDevice());
        NotificaProtegit(parReceptor, &premut, parLliura);
    }
    std::unique_ptr<QEvent> copia(parEvent.clone());
    NotificaProtegit(parReceptor, copia.get(), parLliura);
}

}  // namespace

bool NotificaProtegit(QObject* parReceptor, QEvent* parEvent, const std::function<bool(QObject*, QEvent*)>& parLliura)
{
    // A key, shortcut or mouse button whose step failed on a lost connection is given again once
    // the person has connected again, so the step is done without asking for it twice. Only when
    // the step committed nothing: whatever its lost transaction had written was rolled back by the
    // server with the session, so running it again cannot do any of its work twice. A step that
    // had committed part of its work is left to the person.
    bool repetible = !gRepetint && EsEventEntrada(parEvent);
    const qint64 escritures = dal::CommittedWrites();
    const QPointer<QObject> receptor(parReceptor);
    // Handled inside the catch: the report takes the stack of the throw from there. What the step
    // committed is counted before connecting again, which itself writes (the locks taken again).
    bool reconnectat = false;
    try {
        return parLliura(parReceptor, parEvent);
    } catch (const std::exception& e) {
        repetible = repetible && escritures == dal::CommittedWrites();
        const auto* propia = dynamic_cast<const Exception*>(&e);
        reconnectat = GestionaFallada(propia ? propia->message() : QString::fromUtf8(e.what()));
    } catch (...) {
        repetible = repetible && escritures == dal::CommittedWrites();
        reconnectat = GestionaFallada(QStringLiteral("Excepción desconocida"));
    }
    if (reconnectat && repetible && receptor)
        RepeteixEntrada(receptor, *parEvent, parLliura);
    return false;
}

tZ72Aplicacio::tZ72Aplicacio(int& argc, char** argv) : QApplication(argc, argv) {}

bool tZ72Aplicacio::notify(QObject* receiver, QEvent* e)
{
    // The status bar is refreshed after every change of user or company: the context the
    // fatal-fault handlers write is refreshed with it (and when the program comes to the front).
    if (e->type() == QEvent::ApplicationActivate || e->type() == QEvent::Type(QEvent::User + WM_RefrescaBarraEstat))
        ActualitzaContextFallades();
    return NotificaProtegit(receiver, e, [this](QObject* r, QEvent* ev) { return QApplication::notify(r, ev); });
}

void InstallaGestorErrors(QApplication&)
{
    InstallaGestorsFallades();
}
