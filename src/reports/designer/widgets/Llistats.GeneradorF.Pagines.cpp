// The designer's panels for the parts that are not banded reports: a mail-merge page edited in the
// rich-text editor (merge fields inserted at the caret, every change kept in the page's stored text) and a
// PDF part shown by its first page; both imported from and exported to files.
#include "Llistats.GeneradorF.h"

#include "Llistats.Generador.Regla.h"
#include "Llistats.Motor.Avaluador.h"

#include "Llistats.Motor.FusioRTF.h"
#include "Z72.Controls.EditorRTF.h"
#include "Z72.EditorRTF.BarraBotons.h"
#include "Z72.Finestres.ConstructorExpressions.h"

#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {
// The language text of that number; where the catalogue lacks it, the Spanish text.
QString Text(const tLLGeneradorF& f, int parNum) {
    static const QHash<int, QString> kTextos{
        {91801, QStringLiteral("El fichero %1 no es un texto RTF válido; la página \"%2\" conserva su texto.")},
        {91802, QStringLiteral("El fichero %1 no es un PDF legible; la parte PDF \"%2\" conserva su documento.")},
        {91803, QStringLiteral("No se puede escribir el fichero %1.")},
        {91804, QStringLiteral("Insertar campo")},
        {91805, QStringLiteral("Campo")},
        {91806, QStringLiteral("Ancho")},
        {91807, QStringLiteral("%1 páginas; la primera de %2 x %3 cm")},
        {91808, QStringLiteral("La parte PDF no contiene ningún documento.")},
        {91809, QStringLiteral("Texto RTF (*.rtf)")},
        {91810, QStringLiteral("Documento PDF (*.pdf)")},
        {91811, QStringLiteral("La parte PDF \"%1\" no tiene documento que exportar.")},
        {91812, QStringLiteral("La página \"%1\" no contiene un texto RTF válido; se conserva sin cambios.")},
    };
    // A catalogue text that is blank or starts with '#' counts as lacking, and the Spanish text
    // from the table is used instead. A number that is in neither place gives an empty string.
    const QString t = f.LlegeixText(parNum);
    return t.trimmed().isEmpty() || t.startsWith(u'#') ? kTextos.value(parNum) : t;
}

// The name used in notices and proposed file names: the trimmed title, else the component's name,
// else its class name, so a message does not show an empty pair of quotes for an untitled part.
QString NomPart(const tLLComponent* c, const QString& parTitol) {
    if (!parTitol.trimmed().isEmpty()) return parTitol.trimmed();
    return c->Name.isEmpty() ? c->NomClasse() : c->Name;
}
}  // namespace

// Builds both panels once, on the first page shown; later calls return at the first test. They go
// into the grid that holds PanellAltres, in the same cell, so whoever shows one has to hide the
// other. Both start hidden.
void tLLGeneradorF::CreaPanellsPagines() {
    if (PanellRTF != nullptr) return;
    auto* grid = qobject_cast<QGridLayout*>(PanellAltres->parentWidget()->layout());
    PanellRTF = new QWidget(PanellAltres->parentWidget());
    PanellRTF->setObjectName(QStringLiteral("PanellRTF"));
    auto* v = new QVBoxLayout(PanellRTF);
    v->setContentsMargins(4, 4, 4, 4);
    LAvisRTF = new QLabel(PanellRTF);
    LAvisRTF->setObjectName(QStringLiteral("AvisRTF"));
    LAvisRTF->setWordWrap(true);
    LAvisRTF->setStyleSheet(QStringLiteral("color: #a00000"));
    LAvisRTF->hide();
    v->addWidget(LAvisRTF);
    EditorPaginaRTF = new tZ72EditorRTF(PanellRTF);
    EditorPaginaRTF->setObjectName(QStringLiteral("EditorPaginaRTF"));
    EditorPaginaRTF->SetZoom(100);
    // The rich-text bar above the page: fonts, tables, pictures, merge and question fields, page setup,
    // the company letterhead.
    BarraBotonsRTF = new TLLRTFGeneradorBarraBotons(PanellRTF);
    BarraBotonsRTF->PropietariDissenyador = true;
    // Returning false leaves parMembrete untouched and tells the bar that there is no letterhead
    // for texts. A stream of blanks counts as none.
    BarraBotonsRTF->OnMembreteDissenyador = [this](QByteArray& parMembrete) {
        if (!TeMembretesTextes || StreamMembretesTextes.trimmed().isEmpty()) return false;
        parMembrete = StreamMembretesTextes;
        return true;
    };
    // The handler is looked up at each call, not when the bar is built, so one assigned to the
    // designer after this panel exists is still used.
    BarraBotonsRTF->OnConstructorExpressions = [this](tZ72Opcions& parOpcions) {
        return OnMostraConstructorExpressions ? OnMostraConstructorExpressions(parOpcions) : MostraConstructorExpressions(0, parOpcions);
    };
    // Inserted at position 0 because the warning label is already in the layout: from top to
    // bottom the order is bar, warning, editor.
    v->insertWidget(0, BarraBotonsRTF);
    v->addWidget(EditorPaginaRTF, 1);
    BarraBotonsRTF->SetEditorRTF(EditorPaginaRTF);
    // Every change goes to the page at once: what the designer saves is always what is shown.
    connect(EditorPaginaRTF, &QTextEdit::textChanged, this, [this] { DesaPaginaRTF(); });
    // The bar reports its own changes through a separate signal, so what it alters is stored even
    // where the editor's textChanged does not announce it.
    connect(BarraBotonsRTF, &TLLRTFGeneradorBarraBotons::DocumentModificat, this, [this] { DesaPaginaRTF(); });
    grid->addWidget(PanellRTF, 1, 0, 1, 2);
    PanellRTF->hide();

    PanellPDF = new QWidget(PanellAltres->parentWidget());
    PanellPDF->setObjectName(QStringLiteral("PanellPDF"));
    PanellPDF->setStyleSheet(QStringLiteral("background: palette(dark)"));
    auto* vp = new QVBoxLayout(PanellPDF);
    LInfoPDF = new QLabel(PanellPDF);
    LInfoPDF->setObjectName(QStringLiteral("InfoPDF"));
    LInfoPDF->setStyleSheet(QStringLiteral("color: white"));
    LInfoPDF->setAlignment(Qt::AlignCenter);
    LPaginaPDF = new QLabel(PanellPDF);
    LPaginaPDF->setObjectName(QStringLiteral("PaginaPDF"));
    LPaginaPDF->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    vp->addWidget(LInfoPDF);
    vp->addWidget(LPaginaPDF, 1);
    grid->addWidget(PanellPDF, 1, 0, 1, 2);
    PanellPDF->hide();
}

// The panels do not exist until a first page or PDF has been shown, hence the null tests.
void tLLGeneradorF::AmagaPanellsPagines() {
    if (PanellRTF != nullptr) PanellRTF->hide();
    if (PanellPDF != nullptr) PanellPDF->hide();
}

// Copies the editor into the shown page. It does nothing while RTFMostrat is null, which is how
// CarregaRTFAPanelRTF loads without writing back, nor while the editor is disabled, which is how a
// page with refused text keeps that text.
void tLLGeneradorF::DesaPaginaRTF() {
    if (RTFMostrat == nullptr || EditorPaginaRTF == nullptr || !EditorPaginaRTF->isEnabled()) return;
    RTFMostrat->Texto = EditorPaginaRTF->DonaRTF();
    // The page as designed is read again from its text (a letterhead applied on load no longer holds).
    RTFMostrat->RTF.reset();
}

// Shows a page in the editor; null gives an empty, disabled editor. The order matters: clearing
// and loading the editor emit textChanged, so RTFMostrat stays null until the end. Otherwise the
// new content would be stored into the page that was shown before.
void tLLGeneradorF::CarregaRTFAPanelRTF(tLLRTF* r) {
    CreaPanellsPagines();
    InformeMostrat = nullptr;
    PDFMostrat = nullptr;
    RTFMostrat = nullptr;  // loading the editor writes nothing back
    ScrollBoxInforme->hide();
    PanelBotonsInforme->hide();
    ZoomTrackBar->hide();
    LZoom->hide();
    PanellAltres->hide();
    PanellPDF->hide();
    PanellRTF->show();
    // Every merge part gets its evaluator the first time one of its pages is shown.
    if (auto* fu = r != nullptr ? dynamic_cast<tLLFusionRTF*>(r->Owner()) : nullptr; fu != nullptr && !fu->Avaluador) {
        // The document's options are handed over before the evaluator is started, so that it
        // starts with them. A merge part that already has its evaluator keeps it, along with the
        // options it had.
        fu->Opcions = Document->Opcions;
        fu->IniciaExpressionsAvaluador();
    }
    BarraBotonsRTF->FusioRTF = r != nullptr ? dynamic_cast<tLLFusionRTF*>(r->Owner()) : nullptr;
    BarraBotonsRTF->DissenyadorEditantMembrete = fEditantMembrete != tLLem_No;
    BarraBotonsRTF->DissenyadorEditantMembreteCartes = fEditantMembrete == tLLem_MembreteCartes;
    // A letter's letterhead also offers the fields of the mail queue's message.
    BarraBotonsRTF->MostrarTaula = fEditantMembrete == tLLem_MembreteCartes ? QStringLiteral("SPOOLER") : QString();
    tZ72ErrorLecturaRTF error;
    bool llegit = true;
    // An empty page is not an error: the editor is cleared, llegit stays true and the page can be
    // edited.
    if (r == nullptr || r->Texto.isEmpty()) EditorPaginaRTF->Neteja();
    else llegit = EditorPaginaRTF->CarregaRTF(r->Texto, &error);
    if (!llegit) {
        // Text that is not rich text is shown as refused and left as it is.
        EditorPaginaRTF->Neteja();
        // r cannot be null here, because reading can fail only for a page that has text.
        LAvisRTF->setText(Text(*this, 91812).arg(NomPart(r, r->Titulo)) + QStringLiteral(" (") + error.Missatge + u')');
        LAvisRTF->show();
        // Disabling the editor is what protects the refused text: DesaPaginaRTF and
        // InsereixCampFusio both return at once for a disabled editor.
        EditorPaginaRTF->setEnabled(false);
    } else {
        LAvisRTF->hide();
        EditorPaginaRTF->setEnabled(r != nullptr);
    }
    // From here on, edits are stored into this page.
    RTFMostrat = r;
}

// Shows a PDF part by its page count, first page size and a picture of that page. RTFMostrat is
// cleared as well, so the hidden editor has no page to write to. A null part counts as one with no
// pages and returns before p is used.
void tLLGeneradorF::CarregaPDFAPanelPDF(tLLPDF* p) {
    CreaPanellsPagines();
    InformeMostrat = nullptr;
    RTFMostrat = nullptr;
    PDFMostrat = p;
    ScrollBoxInforme->hide();
    PanelBotonsInforme->hide();
    ZoomTrackBar->hide();
    LZoom->hide();
    PanellAltres->hide();
    PanellRTF->hide();
    PanellPDF->show();
    const int pagines = p != nullptr ? p->NumPagines() : 0;
    if (pagines == 0) {
        LInfoPDF->setText(Text(*this, 91808));
        LPaginaPDF->clear();
        return;
    }
    const QSizeF mida = p->MidaPaginaCm(0);
    LInfoPDF->setText(Text(*this, 91807).arg(pagines).arg(mida.width(), 0, 'f', 1).arg(mida.height(), 0, 'f', 1));
    // The first page at 60 dots per inch.
    const double ppp = 60;
    // Centimetres become pixels through 2.54 cm per inch. A page of 21 x 29.7 cm gives 21 / 2.54 *
    // 60 = 496 by 701 pixels, fractions cut. At least one pixel each way keeps the image valid for
    // a tiny or zero size.
    QImage img(std::max(1, int(mida.width() / 2.54 * ppp)), std::max(1, int(mida.height() / 2.54 * ppp)), QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixmap is made from it.
        QPainter pintor(&img);
        pintor.setRenderHint(QPainter::Antialiasing);
        p->PintaPagina(pintor, 0, ppp);
    }
    LPaginaPDF->setPixmap(QPixmap::fromImage(img));
}

// Inserts a merge field at the caret of the shown page. The stored field is the width in four
// digits followed by the name: width 30 and name "?Fecha" give "0030?Fecha", shown as "Fecha".
// Limiting the width to 1..9999 keeps the prefix at exactly four characters. A blank name, no page
// or a disabled editor inserts nothing.
void tLLGeneradorF::InsereixCampFusio(const QString& parNom, int parAmplada) {
    const QString nom = parNom.trimmed();
    if (RTFMostrat == nullptr || EditorPaginaRTF == nullptr || !EditorPaginaRTF->isEnabled() || nom.isEmpty()) return;
    const int ample = std::clamp(parAmplada, 1, 9999);
    QTextCursor c = EditorPaginaRTF->textCursor();
    // The field shows its name until it is merged.
    EditorPaginaRTF->Document().InsereixCamp(c, QStringLiteral("%1").arg(ample, 4, 10, QLatin1Char('0')) + nom,
                                             QString(nom).remove(u'?'));
    // textCursor() gives a copy, so the cursor used for the insertion has to be set back for the
    // editor's caret to follow it.
    EditorPaginaRTF->setTextCursor(c);
    DesaPaginaRTF();
}

// The component that import and export work on. A merge part stands for its first page, or null
// when it has none; any other selected node is returned as it is, and the callers reject what is
// neither a page nor a PDF.
tLLComponent* tLLGeneradorF::PartSeleccionada() const {
    if (DialegEstructura == nullptr) return nullptr;
    tLLComponent* o = DialegEstructura->ObjecteDe(DialegEstructura->NodeSeleccionat());
    if (auto* fu = dynamic_cast<tLLFusionRTF*>(o)) return fu->ComponentCount() > 0 ? fu->Components(0) : nullptr;
    return o;
}

// Replaces the selected page or PDF with a file's content. A given file name skips the dialog; a
// cancelled dialog returns false without a notice, while a file that is refused is reported
// through OnAvis or, when that is not set, a message box.
bool tLLGeneradorF::ImportaPaginaSeleccionada(const QString& parFitxer) {
    tLLComponent* o = PartSeleccionada();
    auto* rtf = dynamic_cast<tLLRTF*>(o);
    auto* pdf = dynamic_cast<tLLPDF*>(o);
    if (rtf == nullptr && pdf == nullptr) return false;
    const QString fitxer = !parFitxer.isEmpty() ? parFitxer : DemanaFitxer(false, Text(*this, rtf ? 91809 : 91810), QString());
    if (fitxer.isEmpty()) return false;
    const auto avisa = [&](const QString& parText) {
        if (OnAvis) OnAvis(parText);
        else QMessageBox::warning(this, windowTitle(), parText);
    };
    if (pdf != nullptr) {
        if (!pdf->ImportarPDF(fitxer)) {
            avisa(Text(*this, 91802).arg(QFileInfo(fitxer).fileName(), NomPart(pdf, pdf->Titulo)));
            return false;
        }
        CarregaPDFAPanelPDF(pdf);
        return true;
    }
    QFile f(fitxer);
    QByteArray text;
    // A file that cannot be opened leaves the text empty and so gets the same notice as one that
    // is not rich text. The page is not touched until the text has passed the check.
    if (f.open(QIODevice::ReadOnly)) text = f.readAll();
    if (text.isEmpty() || !ValidaTextoRTF(text)) {
        avisa(Text(*this, 91801).arg(QFileInfo(fitxer).fileName(), NomPart(rtf, rtf->Titulo)));
        return false;
    }
    rtf->Texto = text;
    // The parsed form belongs to the old text and is dropped, as DesaPaginaRTF does, before the
    // page is shown again.
    rtf->RTF.reset();
    CarregaRTFAPanelRTF(rtf);
    return true;
}

// Writes the stored content, not the editor's; the two agree because edits are stored as they
// happen. The result is true only when the whole file was written.
bool tLLGeneradorF::ExportaPaginaSeleccionada(const QString& parFitxer) {
    tLLComponent* o = PartSeleccionada();
    auto* rtf = dynamic_cast<tLLRTF*>(o);
    auto* pdf = dynamic_cast<tLLPDF*>(o);
    if (rtf == nullptr && pdf == nullptr) return false;
    const auto avisa = [&](const QString& parText) {
        if (OnAvis) OnAvis(parText);
        else QMessageBox::warning(this, windowTitle(), parText);
    };
    // Tested before the file dialog, so the user is not asked for a name when there is nothing to
    // write.
    if (pdf != nullptr && pdf->Contenido.isEmpty()) {
        avisa(Text(*this, 91811).arg(NomPart(pdf, pdf->Titulo)));
        return false;
    }
    const QString proposta = NomPart(o, rtf ? rtf->Titulo : pdf->Titulo) + (rtf ? QStringLiteral(".rtf") : QStringLiteral(".pdf"));
    const QString fitxer = !parFitxer.isEmpty() ? parFitxer : DemanaFitxer(true, Text(*this, rtf ? 91809 : 91810), proposta);
    if (fitxer.isEmpty()) return false;
    bool ok = false;
    if (pdf != nullptr) {
        ok = pdf->ExportarPDF(fitxer);
    } else {
        // QSaveFile writes to a temporary file and replaces the target at commit, so a failed or
        // short write leaves an existing file as it was.
        QSaveFile f(fitxer);
        ok = f.open(QIODevice::WriteOnly) && f.write(rtf->Texto) == rtf->Texto.size() && f.commit();
    }
    if (!ok) avisa(Text(*this, 91803).arg(fitxer));
    return ok;
}
