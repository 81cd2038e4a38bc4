/*
 * Runs a modal window for editing one rich-text document held as bytes. ObraDissenyTextesRTF
 * creates it, loads the caller's bytes, waits for the answer and writes RTF back only on mrOk.
 * FormCreate has to run before a document is loaded, since it builds the editor and the button bar
 * that loading uses. The bar holds the changed flag, which loading clears and closing reads.
 * Sortir marks that leaving is already decided, so the save question is not asked again.
 */
#include "Z72.EditorRTF.Finestra.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.EditorRTF.h"
#include "Z72.Core.Glob.h"
#include "Z72.EditorRTF.BarraBotons.h"
#include "Z72.EditorRTF.Document.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QFrame>
#include <QPointer>
#include <QScreen>
#include <QTextDocument>

namespace {

constexpr int kTextCaption = 990;
constexpr int kTextCaptionDocument = 991;
constexpr int kTextDesarCanvis = 995;

// A language text (its caption part), or the Spanish text while the catalogue has none.
QString T(int parId, const char* parReserva)
{
    // A catalogue text may carry more parts after a bar: "Title|Hint" gives "Title", and a text
    // without a bar is returned whole.
    const QString t = TextIdiomaOReserva(parId, QString::fromUtf8(parReserva));
    return t.contains(u'|') ? t.section(u'|', 0, 0) : t;
}

}  // namespace

TZ72FinestraEditorRTF::TZ72FinestraEditorRTF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72FinestraF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72FinestraEditorRTF"));
    // System menu and maximise only.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
}

TZ72FinestraEditorRTF::~TZ72FinestraEditorRTF()
{
    // The bar lets go of the editor before either goes.
    if (BarraBotonsRTF != nullptr)
        BarraBotonsRTF->SetEditorRTF(nullptr);
    // Deleted here by hand, after the bar has dropped its pointer; Qt then takes it off the
    // parent's child list, so it is not deleted twice. Deleting null does nothing if FormCreate
    // never ran.
    delete EditorRTF;
}

void TZ72FinestraEditorRTF::FormCreate()
{
    TZ72FinestraF::FormCreate();
    Sortir = false;
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    EditorRTF = new tZ72EditorRTF(this);
    EditorRTF->setObjectName(QStringLiteral("EditorRTF"));
    v->addWidget(EditorRTF, 1);

    PanelParpadeig = new QWidget(this);
    PanelParpadeig->setObjectName(QStringLiteral("PanelParpadeig"));
    v->addWidget(PanelParpadeig);
    auto* vp = new QVBoxLayout(PanelParpadeig);
    vp->setContentsMargins(0, 0, 0, 0);
    vp->setSpacing(0);
    LiniaHoritzontal = new QFrame(PanelParpadeig);
    LiniaHoritzontal->setObjectName(QStringLiteral("LiniaHoritzontal"));
    LiniaHoritzontal->setFixedHeight(1);
    LiniaHoritzontal->setStyleSheet(QStringLiteral("background: #808080;"));
    vp->addWidget(LiniaHoritzontal);
    PanellContenidorBotons = new QWidget(PanelParpadeig);
    PanellContenidorBotons->setObjectName(QStringLiteral("PanellContenidorBotons"));
    vp->addWidget(PanellContenidorBotons);
    auto* hb = new QHBoxLayout(PanellContenidorBotons);
    hb->setContentsMargins(0, 0, 2, 0);
    hb->setSpacing(0);

    BarraBotonsRTF = new TLLRTFGeneradorBarraBotons(PanellContenidorBotons);
    hb->addWidget(BarraBotonsRTF, 1);
    PanelBotonsINTESC = new QWidget(PanellContenidorBotons);
    PanelBotonsINTESC->setObjectName(QStringLiteral("PanelBotonsINTESC"));
    auto* hbi = new QHBoxLayout(PanelBotonsINTESC);
    hbi->setContentsMargins(4, 38, 2, 4);
    hbi->setSpacing(1);
    // Stores the new button in the member passed by reference and appends it to the row, so the
    // order of the calls is the order on screen. NoFocus keeps the caret in the text when a button
    // is clicked.
    const auto boto = [this, hbi](tZ72SpeedButton*& b, const char* nom, tZ72TipusImatge imatge) {
        b = new tZ72SpeedButton(PanelBotonsINTESC);
        b->setObjectName(QLatin1String(nom));
        b->SetTipusImatge(imatge);
        b->SetTipusBoto(tZ72Indefinit);
        b->SetTenirEnComptaAccelerador(false);
        b->setFixedSize(34, 34);
        b->setFocusPolicy(Qt::NoFocus);
        hbi->addWidget(b);
    };
    boto(BotoIMPORTAR, "BotoIMPORTAR", tCap);
    BotoIMPORTAR->setIcon(QIcon(CarregaBitmapRecurs(QStringLiteral("BOTO_IMPRT"))));
    BotoIMPORTAR->setIconSize(QSize(24, 24));
    boto(BotoEXPORTAR, "BotoEXPORTAR", tCap);
    BotoEXPORTAR->setIcon(QIcon(CarregaBitmapRecurs(QStringLiteral("BOTO_EXPRT"))));
    BotoEXPORTAR->setIconSize(QSize(24, 24));
    boto(BotoPREVIEW, "BotoPREVIEW", tBoto_INT_Pantalla);
    BotoPREVIEW->setEnabled(false);
    boto(BotoINT, "BotoINT", tBoto_INT_Aceptar);
    boto(BotoESC, "BotoESC", tBoto_ESC_Salir);
    // Replaces the neutral type and the disabled accelerator that the helper has just given every
    // button.
    BotoESC->SetTipusBoto(tZ72TSB_ESC);
    BotoESC->SetTenirEnComptaAccelerador(true);
    hb->addWidget(PanelBotonsINTESC, 0, Qt::AlignBottom);
    PanelBotonsINTESC->raise();

    BarraBotonsRTF->SetEditorRTF(EditorRTF);

    const QString taula = Opcions.fBuscaValorOpcio(QStringLiteral("TaulaMerge")).toString();
    // Tests that the option exists, not its value, so a table option present but empty still gives
    // the caption with the document name.
    if (Opcions.ExisteixOpcio(QStringLiteral("TaulaMerge")))
        setWindowTitle(T(kTextCaptionDocument, "Diseño del Texto:").trimmed() + u' ' +
                       Opcions.fBuscaValorOpcio(QStringLiteral("NombreDocumento")).toString());
    else
        setWindowTitle(T(kTextCaption, " Diseño de Textos"));
    NomTaulaMerge = taula;
    // Only options that were really given are handed on, so the bar can still tell a missing one
    // from an empty one.
    for (const char* clau : {"#DefsTaulaTemporal#", "#tablas#"})
        if (Opcions.ExisteixOpcio(QLatin1String(clau)))
            BarraBotonsRTF->OpcionsPerConstructorExpressions.fPosaValorOpcio(
                QLatin1String(clau), Opcions.fBuscaValorOpcio(QLatin1String(clau)));

    setMinimumSize(1007, 300);
    // The main window's place and size.
    auto* principal = ExisteixGLOB() ? qobject_cast<QWidget*>(GLOB().FinestraPrincipal()) : nullptr;
    if (principal != nullptr && principal->isVisible()) {
        const QRect r = principal->geometry();
        int alt = r.height();
        // For a maximised main window the height of its frame is taken off: a client area of 1000
        // in a frame of 1030 gives 970.
        if (principal->isMaximized())
            alt -= principal->frameGeometry().height() - principal->geometry().height();
        // The floor is 1007 by 420, so a main window of 900 by 400 still opens this one at 1007 by
        // 420.
        setGeometry(r.x(), r.y(), qMax(1007, r.width()), qMax(300 + 120, alt));
    } else {
        const QRect pantalla = QGuiApplication::primaryScreen() != nullptr ? QGuiApplication::primaryScreen()->availableGeometry()
                                                                          : QRect(0, 0, 1366, 768);
        // An available area of 1366 by 768 gives 1280 by 720; one 700 high gives a height of 660.
        resize(qMax(1007, qMin(1280, pantalla.width())), qMax(420, qMin(720, pantalla.height() - 40)));
    }

    connect(BotoIMPORTAR, &QAbstractButton::clicked, this, [this] { BarraBotonsRTF->ImportaArxiu(); });
    connect(BotoEXPORTAR, &QAbstractButton::clicked, this, [this] { BarraBotonsRTF->ExportaArxiu(); });
    connect(BotoINT, &QAbstractButton::clicked, this, [this] {
        Sortir = true;
        done(mrOk);
    });
    // Leaves at once with mrCancel, so changes are dropped without the question that closeEvent
    // asks.
    connect(BotoESC, &QAbstractButton::clicked, this, [this] {
        Sortir = true;
        done(mrCancel);
    });
}

// Reads the bar's flag, not the modified state of the Qt document; false while there is no bar.
bool TZ72FinestraEditorRTF::Canviat() const
{
    return BarraBotonsRTF != nullptr && BarraBotonsRTF->RTFHaCanviat;
}

void TZ72FinestraEditorRTF::CarregaDocument(const QByteArray& parDocument)
{
    EditorRTF->Neteja();
    // The first non-blank bytes choose the format: RTF, then HTML for "<", otherwise plain UTF-8
    // text. Plain text such as "<5 days" is therefore read as HTML, and empty input leaves the
    // editor cleared.
    if (parDocument.trimmed().startsWith("{\\rtf")) {
        // RTF that fails to load ends as an empty document, not as its source shown as text.
        if (!EditorRTF->CarregaRTF(parDocument))
            EditorRTF->Neteja();
    } else if (parDocument.trimmed().startsWith('<')) {
        EditorRTF->CarregaHTML(QString::fromUtf8(parDocument));
    } else if (!parDocument.isEmpty()) {
        EditorRTF->CarregaText(QString::fromUtf8(parDocument));
    }
    if (TeMembreteRTF(EditorRTF->Document())) {
        // A stored letterhead gives way to the current one.
        BarraBotonsRTF->TreuMembrete();
        // When the current letterhead is blank, the stored one has still been removed and nothing
        // replaces it.
        const QByteArray membrete = BarraBotonsRTF->DonaMembrete();
        if (!membrete.trimmed().isEmpty())
            BarraBotonsRTF->AplicaMembrete(membrete);
    }
    // Has to come last, so that neither the loading nor the letterhead swap counts as a change by
    // the user.
    EditorRTF->document()->setModified(false);
    BarraBotonsRTF->RTFHaCanviat = false;
}

// The result is RTF whatever was loaded, so HTML or plain text comes back converted.
QByteArray TZ72FinestraEditorRTF::DonaDocument() const
{
    return EditorRTF->DonaRTF();
}

void TZ72FinestraEditorRTF::showEvent(QShowEvent* e)
{
    TZ72FinestraF::showEvent(e);
    EditorRTF->setFocus();
}

void TZ72FinestraEditorRTF::closeEvent(QCloseEvent* e)
{
    // An unchanged document closes as mrCancel, which leaves the caller's bytes as they were.
    if (Sortir || !Canviat()) {
        e->accept();
        Sortir = true;
        done(mrCancel);
        return;
    }
    // Refused before asking: any answer but yes or no leaves the window open with the text intact.
    e->ignore();
    const int r = MostraMissatge(T(kTextDesarCanvis, "El documento ha cambiado. ¿Desea guardar los cambios?"), mtWarning,
                                 1 | 2 | 8, 0, T(kTextCaption, " Diseño de Textos"), bdSi);
    if (r == mrYes) {
        Sortir = true;
        done(mrOk);
    } else if (r == mrNo) {
        Sortir = true;
        done(mrCancel);
    }
}

// With unsaved changes, close() leads to closeEvent, which asks the question. closeEvent ends
// through done() and never calls reject(), so the two cannot loop.
void TZ72FinestraEditorRTF::reject()
{
    // Esc and the close box go through the close request.
    if (Sortir || !Canviat()) {
        Sortir = true;
        done(mrCancel);
        return;
    }
    close();
}

bool ObraDissenyTextesRTF(QByteArray& parStream, const QString& parNomDocument)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("NombreDocumento"), parNomDocument);
    return ObraDissenyTextesRTF(parStream, o);
}

bool ObraDissenyTextesRTF(QByteArray& parStream, const tZ72Opcions& parOpcions)
{
    // Works on a copy because the table option may be added below; the caller's options stay
    // unchanged.
    tZ72Opcions o = parOpcions;
    if (ExisteixGLOB() && GLOB().Programa().compare(QStringLiteral("DRAVIK"), Qt::CaseInsensitive) == 0)
        o.fPosaValorOpcio(QStringLiteral("TaulaMerge"), QStringLiteral("JXSBC"));
    std::unique_ptr<TZ72FinestraEditorRTF> f(CreaFinestra<TZ72FinestraEditorRTF>(990, o));
    f->CarregaDocument(parStream);
    if (f->exec() != mrOk)
        return false;
    // Reached only on mrOk; on any other result parStream keeps its input and the function answers
    // false.
    parStream = f->DonaDocument();
    return true;
}
