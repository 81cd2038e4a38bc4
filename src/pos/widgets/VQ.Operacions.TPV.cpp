#include "VQ.Operacions.TPV.h"
#include "VQ.Operacions.TPV.Caixa.h"
#include "VQ.Informes.TPV.h"
#include "VQ.Operacions.TPC.Descompte.h"

#include "KD.Defs.Funcions.h"
#include "VQ.Operacions.TPC.Elaboracio.h"
#include "VQ.Operacions.TPDFF.h"
#include "VQ.Operacions.TPV.Portapapers.h"
#include "VQ.Defs.Restaurant.h"
#include "VQ.Operacions.TPV2F.h"
#include "VQ.Operacions.TPV3F.h"
#include "KD.Defs.Articles.h"
#include "KD.Operacions.MantenimentART.Codis.h"
#include "VQ.Operacions.TPVArticleInexistent.h"
#include "VQ.Operacions.TPVCobrament.h"
#include "VQ.Operacions.TPVCOTIF.h"
#include "VQ.Operacions.TPVPendents.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.GridAbstracte.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Finestres.BuscaF3.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Core.Data.h"
#include "Z72.TPV.Calaix.h"
#include "Z72.TPV.Bascula.h"
#include "Z72.TPV.Cobrament.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.System.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleOptionToolButton>
#include <QScopeGuard>
#include <QTimer>

#include <utility>

TVQTPV* VQTPV = nullptr;

tHooksVendaTPV HooksVendaTPVPerDefecte()
{
    tHooksVendaTPV h;
    h.PassaACobrat = [](tVQTPC_Dades& m, int taula, int persones, const tTPVPagament& p1, const tTPVPagament& p2,
                        Money arrodoniment, Money pendent, QString& error) {
        const tVQTPC_Cobraments c{{p1.Import, p1.Codi, p1.Remesa, p1.Autoritzacio},
                                  {p2.Import, p2.Codi, p2.Remesa, p2.Autoritzacio},
                                  arrodoniment,
                                  pendent};
        try {
            m.PassarDocumentACobrat(taula, persones, &c);
            return true;
        } catch (const Exception& e) {
            error = e.message();
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        return false;
    };
    h.PassaAFacturat = [](tVQTPC_Dades& m, int taula, int persones, QString& error) {
        try {
            m.FerGravaDocument(etFacturat, taula, persones);
            return true;
        } catch (const Exception& e) {
            error = e.message();
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        return false;
    };
    h.PassaAlbaraAEntregat = [](tVQTPC_Dades& m, int taula, int persones, QString& error) {
        try {
            m.FerGravaDocument(etCobrat, taula, persones);
            return true;
        } catch (const Exception& e) {
            error = e.message();
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        return false;
    };
    return h;
}

tHooksVendaTPV& HooksVendaTPV()
{
    static tHooksVendaTPV h = HooksVendaTPVPerDefecte();
    return h;
}

namespace {

constexpr TColor kVerd = 0x057A05;       // RGB 5,122,5 (BGR)
constexpr TColor kInfo = 0xE1FFFF;       // RGB 255,255,225
constexpr TColor kRepetit = 0xD5D5FF;    // RGB 255,213,213

QVariant ValorINI(const QString& parCamp)
{
    return ExisteixGLOB() && GLOB().ThreadPrincipal ? GLOB().ThreadPrincipal->ValorINI(parCamp) : QVariant();
}
QString ValorINIText(const QString& parCamp) { return ValorINI(parCamp).toString().trimmed().toUpper(); }

QString Tx(int parId, const char* parDefecte)
{
    const QString t = DonaTextIdioma(parId);
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parDefecte) : t;
}

// Default texts of the two-line buttons, when the language catalogue lacks them.
QString TextBoto(int parId)
{
    static const QHash<int, const char*> t = {
        {51042, "Cursor 1º/2º"},    {51043, "Cambiar plato"},   {51049, "Movim. caja"},
        {51050, "Venta mesa"},      {51029, "Venta mostrador"}, {51052, "Idioma"},
        {51053, "Pendientes"},      {51055, "Cliente"},         {51056, "Tipo documento"},
        {51057, "Pie grande"},      {51059, "Precios sin IVA"}, {51062, "Precios con IVA"},
        {51061, "Dto. general"},    {51063, "Ir a líneas"},     {51064, "Habitación"},
        {51073, "Báscula"},         {51078, "Cambiar mesa"},    {51083, "Dividir cuenta"},
        {51092, "Invitar"},         {51094, "No invitar"},      {51096, "Cobrar"},
        {51097, "Reimprimir"},
    };
    // The catalogue's 51096 names the right to cancel lines; the button collects.
    if (parId == 51096)
        return QStringLiteral("Cobrar");
    return Tx(parId, t.value(parId, ""));
}

const int kIdEstat[] = {51030, 51031, 51032, 51033, 51034};
const char* const kTextEstat[] = {"LIBRE", "RESERVADA", "OCUPADA", "FACTURADA", "COBRADA"};
const QColor kColorEstat[] = {QColor(5, 122, 5), QColor(0, 117, 234), QColor(128, 0, 128), QColor(234, 0, 0),
                              QColor(128, 64, 0)};

// The two lines of a caption at a font: split at the blank that gives the narrowest widest line.
QStringList LiniesCaption(const QString& parText, const QFontMetrics& parFm)
{
    const QString t = parText.trimmed();
    int millor = -1, ample = parFm.horizontalAdvance(t);
    for (int i = 0; i < t.size(); ++i) {
        if (t.at(i) != u' ')
            continue;
        const int a = std::max(parFm.horizontalAdvance(t.left(i)), parFm.horizontalAdvance(t.mid(i + 1)));
        if (millor < 0 || a < ample) {
            millor = i;
            ample = a;
        }
    }
    if (parFm.horizontalAdvance(t) <= ample || millor < 0)
        return {t};
    return {t.left(millor), t.mid(millor + 1)};
}

int AmpleLinies(const QStringList& parLinies, const QFontMetrics& parFm)
{
    int a = 0;
    for (const QString& l : parLinies)
        a = std::max(a, parFm.horizontalAdvance(l));
    return a;
}

// A caption too long for its two-line button even on two lines (a long catalogue text at
// 1024 pixels wide) is drawn with a font small enough to show it whole.
void AjustaCaptionBoto(tZ72Boto2Lin* parBoto)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(8);
    const int disponible = parBoto->width() - 2 * parBoto->Margin - 2;
    const QString caption = parBoto->Caption2Lin();
    if (caption.contains(u'#') || AmpleLinies(LiniesCaption(caption, QFontMetrics(f)), QFontMetrics(f)) <= disponible) {
        parBoto->OnPaint = nullptr;
        parBoto->update();
        return;
    }
    parBoto->OnPaint = [](tZ72Boto2Lin* b, QPainter& p) {
        QStyleOptionToolButton opt;
        opt.initFrom(b);
        opt.subControls = QStyle::SC_ToolButton;
        opt.activeSubControls = b->isDown() ? QStyle::SC_ToolButton : QStyle::SC_None;
        opt.state |= b->isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
        opt.toolButtonStyle = Qt::ToolButtonTextOnly;
        b->style()->drawComplexControl(QStyle::CC_ToolButton, &opt, &p, b);
        QFont font(QStringLiteral("DejaVu Sans"));
        const int disponible = b->width() - 2 * b->Margin - 2;
        QStringList linies;
        for (qreal mida = 8; mida >= 5; mida -= 0.5) {
            font.setPointSizeF(mida);
            linies = LiniesCaption(b->Caption2Lin(), QFontMetrics(font));
            if (AmpleLinies(linies, QFontMetrics(font)) <= disponible)
                break;
        }
        p.setFont(font);
        p.setPen(b->palette().color(b->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        QRect r = b->rect().adjusted(b->Margin, 1, -b->Margin, -4);
        if (b->isDown())
            r.translate(1, 1);
        const int alt = r.height() / std::max<int>(1, int(linies.size()));
        for (int i = 0; i < linies.size(); ++i)
            p.drawText(QRect(r.left(), r.top() + i * alt, r.width(), alt), Qt::AlignCenter | Qt::TextSingleLine,
                       linies.at(i));
    };
    parBoto->update();
}

}  // namespace

// The string grid as the sale document model reads and writes it.
class tVQReixaTPVGrid : public tVQReixaTPV {
public:
    explicit tVQReixaTPVGrid(tZ72StringGrid* g) : G(g) {}
    QString fGetCells(int c, int r) const override
    {
        return r >= 0 && r < G->RowCount() && c >= 0 && c < G->ColCount() ? G->Cells(c, r) : QString();
    }
    void fSetCells(int c, int r, const QString& t) override
    {
        if (r >= 0 && r < G->RowCount() && c >= 0 && c < G->ColCount())
            G->SetCells(c, r, t);
    }
    int GetRowCount() const override { return G->RowCount(); }
    void SetRowCount(int n) override { G->SetRowCount(std::max(n, 0)); }
    int GetColCount() const override { return G->ColCount(); }
    void SetColCount(int n) override { G->SetColCount(n); }
    int GetRow() const override { return G->Row(); }
    void SetRow(int r) override
    {
        if (r >= 0 && r < G->RowCount())
            G->SetRow(r);
    }
    int GetCol() const override { return G->Col(); }
    void SetCol(int c) override { G->SetCol(c); }
    void InsertaFila(int r) override
    {
        if (r >= G->RowCount()) {
            G->SetRowCount(G->RowCount() + 1);
            for (int c = 0; c < G->ColCount(); ++c)
                G->SetCells(c, G->RowCount() - 1, QString());
        } else {
            G->InsertaFila(r);
        }
    }
    void EsborraFiles(int a, int b) override
    {
        if (a <= b && a >= 0 && b < G->RowCount())
            G->EsborraFiles(a, b);
    }
    void Repaint() override { G->Invalidate(); }
    tZ72StringGrid* G;
};

// The footer labels by name.
class tVQPeuTPVEtiquetes : public tVQPeuTPV {
public:
    bool TeEtiqueta(const QString& n) const override { return Etiquetes.contains(n.toUpper()); }
    QString Text(const QString& n) const override
    {
        QLabel* l = Etiquetes.value(n.toUpper());
        return l ? l->text() : QString();
    }
    void PosaText(const QString& n, const QString& t) override
    {
        if (QLabel* l = Etiquetes.value(n.toUpper()))
            l->setText(t);
    }
    QHash<QString, QLabel*> Etiquetes;
};

// The amount display on a label: two lines, each with a right part.
class tVQDisplayEtiqueta : public tVQDisplayMemoria {
public:
    explicit tVQDisplayEtiqueta(QLabel* l) : L(l) {}
    void Mostra(const QString& a, const QString& ad, const QString& b, const QString& bd) override
    {
        tVQDisplayMemoria::Mostra(a, ad, b, bd);
        L->setText(QStringLiteral("%1  %2\n%3  %4").arg(a, ad, b, bd).trimmed());
    }
    QLabel* L;
};

TVQTPV::TVQTPV(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : tZ72FillaMDIF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("VQTPV"));
    TagDretAccesFinestra = OperacioTPV;
    setWindowTitle(QStringLiteral("TPV"));
    auto label = [this](const char* nom, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(nom));
        return l;
    };
    auto edit = [this](const char* nom, int longitud) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nom));
        e->setMaxLength(longitud);
        e->installEventFilter(this);
        return e;
    };
    LNumTaulaoClient = label("LNumTaulaoClient", Tx(51003, "Nº Mesa/Cli"));
    EditNumeroTaula = edit("EditNumeroTaula", 3);
    EditNumeroClient = edit("EditNumeroClient", 6);
    EditNumeroClient->hide();
    LCambreroVenedor = label("LCambreroVenedor", Tx(51004, "Nº Cam/Ven"));
    EditNumeroCambreroVenedor = edit("EditNumeroCambreroVenedor", 2);
    LPersonesoSerie = label("LPersonesoSerie", Tx(51012, "Pers/Ser"));
    EditPersones = edit("EditPersones", 3);
    EditSerieFactura = edit("EditSerieFactura", 1);
    EditSerieFactura->hide();
    NomTipusDocument = label("NomTipusDocument", Tx(51007, "Factura"));
    QFont gran = NomTipusDocument->font();
    gran.setBold(true);
    gran.setPixelSize(24);
    NomTipusDocument->setFont(gran);
    PanelClient = label("PanelClient", QString());
    PanelClient->setFrameShape(QFrame::StyledPanel);
    PanelClient->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TexteEstatTaula = label("TexteEstatTaula", QString());
    TexteEstatTaula->setAlignment(Qt::AlignCenter);
    TexteEstatTaula->setAutoFillBackground(true);
    Display = label("Display", QString());
    Display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Display->setAutoFillBackground(true);
    QFont fix(QStringLiteral("Monospace"));
    fix.setStyleHint(QFont::TypeWriter);
    fix.setPixelSize(22);
    fix.setBold(true);
    Display->setFont(fix);
    Reixa = new tZ72StringGrid(this);
    Reixa->setObjectName(QStringLiteral("Reixa"));
    Reixa->SetOpcions(tZ72StringGridOpcions(toGrid_PermetSelect | toGrid_MultiSelect | toGrid_PermetCreixer |
                                            toGrid_PermetInsertar | toGrid_PermetEsborrar | toGrid_PermetFilesEnBlanc |
                                            toGrid_MostraLiniesV | toGrid_MostraLiniesH |
                                            toGrid_ClickCeldaActivaEntraAEditor));
    Reixa->SetDefaultRowHeight(20);
    PeuReixa = new QFrame(this);
    PeuReixa->setObjectName(QStringLiteral("PeuReixa"));
    PeuReixa->setFrameShape(QFrame::Box);
    for (size_t i = 0; i < fSeparadorsPeu.size(); ++i) {
        auto* sep = new QFrame(PeuReixa);
        sep->setObjectName(QStringLiteral("SeparadorPeu%1").arg(i));
        sep->setFrameShape(QFrame::VLine);
        sep->setFrameShadow(QFrame::Sunken);
        sep->setLineWidth(1);
        sep->setMidLineWidth(1);
        fSeparadorsPeu[i] = sep;
    }
    LObservacions = label("LObservacions", QString());
    LObservacionsArticle = label("LObservacionsArticle", QString());
    LObservacionsArticle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    fPeu = std::make_unique<tVQPeuTPVEtiquetes>();
    // Footer: titles and the value rows A, B and C. The VAT column takes the footers' short
    // caption (39037): text 39583 is the VAT legend documents print, too long for a column.
    const struct {
        const char* titol;
        int id;
        const char* defecte;
        const char* valor;
    } columnes[] = {{"LPeuSumes", 39580, "SUMAS", "Suma"},   {"LPeuDto", 0, "", "Dto"},
                    {"LPeuBImpo", 39582, "B. IMPONIBLE", "Base"}, {"LPeuIVA", 39037, "IVA", "TotIva"},
                    {"LPeuREQ", 0, "R. EQUIVAL.", "TotRe"}};
    for (const auto& c : columnes) {
        auto* t = new QLabel(c.id ? Tx(c.id, c.defecte) : QString::fromUtf8(c.defecte), PeuReixa);
        t->setObjectName(QString::fromLatin1(c.titol));
        t->setAlignment(Qt::AlignRight);
        fPeu->Etiquetes.insert(QString::fromLatin1(c.titol).toUpper(), t);
        for (const char* fila : {"A", "B", "C"}) {
            const QString nom = QString::fromLatin1(c.valor) + QString::fromLatin1(fila);
            auto* v = new QLabel(PeuReixa);
            v->setObjectName(nom);
            v->setAlignment(Qt::AlignRight);
            fPeu->Etiquetes.insert(nom.toUpper(), v);
        }
    }
    for (const char* n : {"IvaA", "IvaB", "IvaC", "ReA", "ReB", "ReC"}) {
        auto* v = new QLabel(PeuReixa);
        v->setObjectName(QString::fromLatin1(n));
        v->setAlignment(Qt::AlignRight);
        fPeu->Etiquetes.insert(QString::fromLatin1(n).toUpper(), v);
    }
    auto* tt = new QLabel(Tx(39585, "TOTAL"), PeuReixa);
    tt->setObjectName(QStringLiteral("LPeuTotal"));
    tt->setAlignment(Qt::AlignRight);
    fPeu->Etiquetes.insert(QStringLiteral("LPEUTOTAL"), tt);
    auto* total = new QLabel(PeuReixa);
    total->setObjectName(QStringLiteral("ImportTotal"));
    total->setAlignment(Qt::AlignRight);
    QFont negreta = total->font();
    negreta.setBold(true);
    negreta.setPixelSize(16);
    total->setFont(negreta);
    fPeu->Etiquetes.insert(QStringLiteral("IMPORTTOTAL"), total);
}

TVQTPV::~TVQTPV()
{
    if (VQTPV == this)
        VQTPV = nullptr;
    fBloqueig.Release_Lock();
}

QString TVQTPV::TextPeu(const QString& parNom) const { return fPeu->Text(parNom); }

int TVQTPV::TextBoto2Lin(int parBoto) const
{
    return parBoto >= 0 && parBoto < 5 ? fTextBotons[size_t(parBoto)] : 0;
}

void TVQTPV::FormCreate()
{
    tZ72FillaMDIF::FormCreate();
    Boto2LinE = new tZ72Boto2Lin(this);
    Boto2LinE->setObjectName(QStringLiteral("Boto2LinE"));
    Boto2LinE->setGeometry(Boto2LinD->geometry().translated(Boto2LinD->width() + 2, 0));
    Boto2LinE->show();
    BotoConfig->hide();
    setMinimumSize(1000, 500);

    fDades = std::make_unique<tVQTPC_Dades>();
    // The connection was lost and, meanwhile, another terminal opened the table shown: what this
    // screen holds is never written over that terminal's lines.
    fBloqueig.OnPerdut = [this](const QString& parId) {
        const int taula = fDades->DocumentAparcat.Capcalera.V_MESA;
        QString qui;
        try {
            qui = fBloqueig.Get_QuiBloqueja(parId, tZ72BD_Empresa).trimmed();
        } catch (const Exception&) {
        }
        PosaTotEnBlancIEnfocaCapcalera();
        Missatge(0,
                 QStringLiteral("Se perdió la conexión con el servidor de datos y, mientras tanto, la mesa %1 se ha "
                                "abierto en otro terminal (usuario %2): lo que no estaba guardado en esta pantalla no "
                                "se ha guardado. Vuelva a abrir la mesa."),
                 {QString::number(taula), qui.isEmpty() ? QStringLiteral("?") : qui}, mtWarning, 4);
    };
    fReixaModel = std::make_unique<tVQReixaTPVGrid>(Reixa);
    fDisplay = std::make_unique<tVQDisplayEtiqueta>(Display);
    fDades->Reixa = fReixaModel.get();
    fDades->PeuReixa = fPeu.get();
    fDades->Display = fDisplay.get();
    fDades->LObservacions = &fObsClient;
    fDades->LObsArticulo = &fObsArticle;
    fDades->VenedorCambrerEscollitPotRectificarAltres = true;
    fDades->OnPosaTitolPrimersSegons = nullptr;
    fDades->fModus = moNormalExecucio;
    fDades->OnMostraTotalsPerIva = [this](tAcumulats& a, const tKDPercentatgesIVA& i, bool g) {
        MostraTotalsPerIva(a, i, g);
    };
    fDades->OnMostraMissatge = [this](int id, const QStringList& args) {
        QString t = DonaTextIdioma(id);
        if (t.isEmpty() || t == QString::number(id))
            t = QStringLiteral("%1").arg(id);
        for (const QString& a : args)
            t = t.arg(a);
        MostraMissatge(t, mtWarning, 4, 0, windowTitle(), bdAceptar);
    };
    fDades->OnPreguntaMissatge = [this](int id, const QStringList& args) {
        QString t = DonaTextIdioma(id);
        if (t.isEmpty() || t == QString::number(id))
            t = QString::number(id);
        for (const QString& a : args)
            t = t.arg(a);
        return MostraMissatge(t, mtConfirmation, 3, 0, windowTitle(), bdNo) == 6;
    };
    fDades->OnCarregaDocumentAparcat = [this](int n) {
        QTimer::singleShot(0, this, [this, n] {
            PosaTotEnBlancIEnfocaCapcalera();
            if (FerCarregaDocumentSegonsID(n)) {
                PosaPosicio(epBotons);
                BotoINT->setFocus();
            }
        });
    };

    const struct {
        int col;
        int amplada;
    } amplades[] = {{0, 120}, {1, 277}, {2, 60}, {3, 27}, {4, 27}, {5, 114}, {6, 114}, {7, 140}};
    Reixa->SetColCount(14);
    Reixa->SetRowCount(1);
    for (const auto& a : amplades)
        Reixa->SetColWidths(a.col, a.amplada);
    Reixa->OnObtePropietatsCelda = [this](tZ72GridAbstracte*, int c, int r, tZ72GridPropietatsCelda& p) {
        ReixaObtePropietatsCelda(c, r, p);
    };
    Reixa->OnValidaCell = [this](tZ72StringGrid*, int c, int r, QString& t, bool m) {
        return ReixaValidaCell(c, r, t, m);
    };
    Reixa->OnCellSelect = [this](tZ72GridAbstracte*, int, int) {
        // Leaving the discount cell ends a general discount question.
        if (fEstaPreguntantDescompteGeneral && Reixa->Col() != fDades->kColTPVDTO)
            fEstaPreguntantDescompteGeneral = false;
        if (Reixa->hasFocus() || Reixa->MostrantInplaceEdit())
            PosaPosicio(PosicioDeColumna(Reixa->Col(), fPosicioTPV));
    };
    Reixa->OnEnter = [this](tZ72StringGrid*) {
        if (fDades->fEstat() == eTPC_Carregat && !ComprovaDocumentLliure()) {
            PosaPosicio(epBotons);
            BotoINT->setFocus();
            return;
        }
        PosaPosicio(PosicioDeColumna(Reixa->Col(), epReixaCodi));
    };
    Reixa->OnPolsatRetroCol1Fila1 = [this](tZ72StringGrid*) { EditPersones->setFocus(); };
    ConnectaLecturaBascula();
    ConnectaBotons();
    ColocaControls();
    fDades->ObraTaules();
    EstilPeu(epPeuNormal);
    PosaTotEnBlanc();
    CanviaColors();
    PosaPosicio(epNumeroTaula);
    EditNumeroTaula->setFocus();
}

void TVQTPV::EstilPeu(tVQTPC_EstilPeu parEstil)
{
    fDades->EstilPeu = parEstil;
    const bool gran = parEstil == epPeuGran;
    for (const char* n : {"SumaA", "SumaB", "DtoA", "DtoB", "BaseA", "BaseB", "IvaA", "IvaB", "TotIvaA", "TotIvaB",
                          "ReA", "ReB", "TotReA", "TotReB"})
        if (QLabel* l = fPeu->Etiquetes.value(QString::fromLatin1(n).toUpper()))
            l->setVisible(gran);
    ColocaControls();
    fDades->PeuPosaTotals();
}

void TVQTPV::ConnectaBotons()
{
    const std::array<tZ72Boto2Lin*, 5> b = {Boto2LinA, Boto2LinB, Boto2LinC, Boto2LinD, Boto2LinE};
    for (int i = 0; i < 5; ++i)
        connect(b[size_t(i)], &QAbstractButton::clicked, this, [this, i] { ClickBoto2Lin(i); });
    auto guardat = [this](void (TVQTPV::*f)()) {
        return [this, f] {
            if (fSemaforProcessant)
                return;
            fSemaforProcessant = true;
            auto fi = qScopeGuard([this] { fSemaforProcessant = false; });
            (this->*f)();
        };
    };
    connect(BotoFIN, &QAbstractButton::clicked, this, guardat(&TVQTPV::BotoFINClick));
    connect(BotoINT, &QAbstractButton::clicked, this, guardat(&TVQTPV::BotoINTClick));
    connect(BotoINI, &QAbstractButton::clicked, this, guardat(&TVQTPV::BotoINIClick));
    connect(BotoSUP, &QAbstractButton::clicked, this, guardat(&TVQTPV::BotoSUPClick));
    connect(BotoINS, &QAbstractButton::clicked, this, guardat(&TVQTPV::BotoINSClick));
    connect(BotoF4, &QAbstractButton::clicked, this, guardat(&TVQTPV::BotoF4Click));
    connect(BotoF3, &QAbstractButton::clicked, this, [this] {
        if (fPosicioTPV == epNumeroTaula && OnMostraEstatTaulesTPV)
            OnMostraEstatTaulesTPV();
        else if (fPosicioTPV == epNumeroTaula)
            NoDisponible(Tx(51200, "el plano de mesas en vivo"));
        else if (fPosicioTPV == epReixaCodi)
            BuscaArticleF3();
    });
    connect(BotoANTERIOR, &QAbstractButton::clicked, this, [this] {
        if (fPosicioTPV == epBotons)
            FerCarregaDocumentSegonsTaula(tTPCF_Anterior, EditNumeroTaula->text().toInt(),
                                          fDades->DocumentAparcat.Capcalera.V_NUM_CAP);
    });
    connect(BotoSEGUENT, &QAbstractButton::clicked, this, [this] {
        if (fPosicioTPV == epBotons)
            FerCarregaDocumentSegonsTaula(tTPCF_Seguent, EditNumeroTaula->text().toInt(),
                                          fDades->DocumentAparcat.Capcalera.V_NUM_CAP);
    });
    connect(BotoESC, &QAbstractButton::clicked, this, [this] { close(); });
}

void TVQTPV::ColocaControls()
{
    if (!Reixa || !BotoINT)
        return;
    const int w = width();
    const int baix = Boto2LinA ? Boto2LinA->y() - 8 : height() - 60;
    LNumTaulaoClient->setGeometry(13, 18, 72, 18);
    EditNumeroTaula->setGeometry(86, 14, 40, 22);
    EditNumeroClient->setGeometry(86, 14, 60, 22);
    LCambreroVenedor->setGeometry(13, 43, 72, 18);
    EditNumeroCambreroVenedor->setGeometry(86, 39, 32, 22);
    LPersonesoSerie->setGeometry(13, 68, 72, 18);
    EditPersones->setGeometry(86, 65, 40, 22);
    EditSerieFactura->setGeometry(86, 65, 22, 22);
    NomTipusDocument->setGeometry(14, 118, 180, 32);
    PanelClient->setGeometry(200, 14, 300, 100);
    const int dw = std::min(429, std::max(200, w - 540));
    Display->setGeometry(w - dw - 20, 14, dw, 80);
    TexteEstatTaula->setGeometry(w - 180, 110, 160, 22);
    const bool gran = fDades && fDades->EstilPeu == epPeuGran;
    const int altPeu = gran ? 87 : 47;
    const int peuY = baix - 22 - altPeu;
    Reixa->setGeometry(13, 156, w - 26, std::max(80, peuY - 160));
    PeuReixa->setGeometry(13, peuY, w - 26, altPeu);
    LObservacions->setGeometry(13, baix - 20, (w - 26) / 2, 18);
    LObservacionsArticle->setGeometry(w / 2, baix - 20, w / 2 - 13, 18);
    // Footer columns, right edges.
    const int s0 = Reixa->ColWidths(0) + 2, s1 = s0 + 120, s2 = s1 + 120, s3 = s2 + 140, s4 = s3 + 155,
              s5 = s4 + 155;
    const int pw = PeuReixa->width();
    const int vores[] = {s0, s2, s3, s4, s5};
    for (size_t i = 0; i < fSeparadorsPeu.size(); ++i)
        if (fSeparadorsPeu[i])
            fSeparadorsPeu[i]->setGeometry(vores[i] - 2, 3, 4, std::max(10, altPeu - 6));
    auto posa = [this](const QString& nom, int dreta, int y, int amplada = 110) {
        if (QLabel* l = fPeu->Etiquetes.value(nom.toUpper()))
            l->setGeometry(dreta - amplada, y, amplada, 18);
    };
    posa(QStringLiteral("LPeuSumes"), s0 - 6, 3);
    posa(QStringLiteral("LPeuDto"), s2 - 7, 3);
    posa(QStringLiteral("LPeuBImpo"), s3 - 6, 3);
    posa(QStringLiteral("LPeuIVA"), s4 - 6, 3);
    posa(QStringLiteral("LPeuREQ"), s5 - 6, 3);
    posa(QStringLiteral("LPeuTotal"), pw - 10, 3);
    const int filesY[] = {gran ? 65 : 0, 45, gran ? 25 + 40 : 25};
    const char* lletres[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        const int y = i == 2 ? (gran ? 65 : 25) : (i == 0 ? 25 : 45);
        Q_UNUSED(filesY);
        const QString f = QString::fromLatin1(lletres[i]);
        posa(QStringLiteral("Suma") + f, s0 - 6, y);
        posa(QStringLiteral("Dto") + f, s2 - 6, y);
        posa(QStringLiteral("Base") + f, s3 - 6, y);
        posa(QStringLiteral("Iva") + f, s3 + 43, y, 40);
        posa(QStringLiteral("TotIva") + f, s4 - 6, y);
        posa(QStringLiteral("Re") + f, s4 + 43, y, 40);
        posa(QStringLiteral("TotRe") + f, s5 - 6, y);
    }
    if (QLabel* t = fPeu->Etiquetes.value(QStringLiteral("IMPORTTOTAL")))
        t->setGeometry(pw - 200, gran ? 25 : 22, 190, 22);
    if (Boto2LinE && Boto2LinD)
        Boto2LinE->setGeometry(Boto2LinD->geometry().translated(Boto2LinD->width() + 2, 0));
    for (tZ72Boto2Lin* b : {Boto2LinA, Boto2LinB, Boto2LinC, Boto2LinD, Boto2LinE})
        if (b)
            AjustaCaptionBoto(b);
}

void TVQTPV::resizeEvent(QResizeEvent* e)
{
    tZ72FillaMDIF::resizeEvent(e);
    ColocaControls();
}

void TVQTPV::ObraTaules() { tZ72FillaMDIF::ObraTaules(); }

void TVQTPV::TancaTaules()
{
    tZ72FillaMDIF::TancaTaules();
    PosaTotEnBlancIEnfocaCapcalera();
}

int TVQTPV::Missatge(int parId, const QString& parDefecte, const QStringList& parArgs, int parTipus, int parBotons)
{
    QString t = DonaTextIdioma(parId);
    if (t.isEmpty() || t == QString::number(parId))
        t = parDefecte;
    for (const QString& a : parArgs)
        t = t.arg(a);
    return MostraMissatge(t, parTipus, parBotons, 0, windowTitle(), parBotons & 1 ? bdNo : bdAceptar);
}

void TVQTPV::NoDisponible(const QString& parQue)
{
    MostraMissatge(Tx(51199, "No disponible todavía: %1").arg(parQue), mtInformation, 4, 0, windowTitle(), bdAceptar);
}

// --- Cells -----------------------------------------------------------------------------------

void TVQTPV::ReixaObtePropietatsCelda(int c, int r, tZ72GridPropietatsCelda& p)
{
    tVQTPC_Dades& m = *fDades;
    const QString codi = Reixa->Cells(m.kColTPVCodi, r).trimmed();
    const bool pagat = m.EstatDocument() == etCobrat;
    auto ini = [](const QString& v) { return ValorINIText(v); };
    p.FontName = QStringLiteral("QuenterbolixFX9");
    p.Decimals = 0;
    p.Formatat = false;
    p.Tipus = tCaracter;
    p.Visible = c <= 7;
    const int ids[] = {51100, 51101, 51102, 51103, 51104, 51105, 51106, 51107};
    const char* titols[] = {"Código", "Descripción", "Ubic.", "I", "Dto", "Cantidad", "Precio", "Importe"};
    if (c <= 7) {
        p.TitolText = Tx(ids[c], titols[c]);
        p.HelpContext = 7204 + c;
        // The narrow columns keep their designed width, widened to show their whole title.
        static const int amplades[] = {0, 0, 60, 27, 27, 114, 0, 0};
        if (amplades[c] > 0)
            p.AmpladaPixelsForcada =
                std::max(amplades[c], Reixa->fontMetrics().horizontalAdvance(p.TitolText) + 14);
    }
    switch (c) {
    case 0:
        p.Longitud = 13;
        p.EditorMajuscules = true;
        p.Enabled = p.Editable = true;
        p.PararEnAutoIncrementa = tpaa_Si;
        if (!pagat && (r == m.QuelmRowCodiRepetit || r == m.QuelmRowCodiRepetitBo))
            p.ColorFons = kRepetit;
        break;
    case 1: {
        p.Longitud = m.DadesEmpresa.TipusOperacio == etdTPV_Ticket ? 20 : 30;
        p.AmpladaPixelsForcada = 277;
        bool editable = codi.isEmpty() || codi == QLatin1String("0") ||
                        Reixa->Cells(m.kColTPVDescripcioAmb_, r) == QLatin1String("S");
        bool buida = false;
        if (!editable && DescripcioArticleBuida(codi, buida))
            editable = buida;
        p.Enabled = p.Editable = editable;
        p.PararEnAutoIncrementa = editable ? tpaa_Si : tpaa_No;
        break;
    }
    case 2:
        p.Longitud = 4;
        p.Enabled = p.Editable = false;
        p.ColorFons = kInfo;
        break;
    case 3:
        p.Tipus = tNumericPositiu;
        p.Longitud = 1;
        p.Enabled = p.Editable = codi == QLatin1String("0");
        p.PararEnAutoIncrementa = codi == QLatin1String("0") ? tpaa_Si : tpaa_SiNomesRETRO;
        break;
    case 4:
        p.Tipus = tNumericPositiu;
        p.Longitud = 2;
        p.Enabled = p.Editable = (ini(QStringLiteral("I_PRG_DTO")) == QLatin1String("S") && !codi.isEmpty()) ||
                                 (fEstaPreguntantDescompteGeneral && r == Reixa->Row());
        p.PararEnAutoIncrementa = tpaa_SiNomesRETRO;
        p.ColorFons = ini(QStringLiteral("I_PRG_DTO")) == QLatin1String("S") ? p.ColorFons : kInfo;
        break;
    case 5: {
        p.Tipus = tNumeric;
        const int dec = ValorINI(QStringLiteral("I_DEC_CANT")).toInt();
        p.Decimals = dec;
        p.Formatat = true;
        p.Longitud = dec ? 7 + dec + 1 : 7;
        p.Enabled = p.Editable = !codi.isEmpty();
        if (ini(QStringLiteral("I_PRG_CANT")) == QLatin1String("S") && !codi.isEmpty())
            p.PararEnAutoIncrementa = tpaa_Si;
        else if (!codi.isEmpty() || !Reixa->Cells(m.kColTPVDescripcio, r).trimmed().isEmpty())
            p.PararEnAutoIncrementa = tpaa_SiNomesRETRO;
        else
            p.PararEnAutoIncrementa = tpaa_No;
        break;
    }
    case 6: {
        p.Tipus = tMoneda;
        p.Decimals = ValorINI(QStringLiteral("I_DEC_PREC")).toInt();
        p.Formatat = true;
        p.Longitud = 10;
        const bool canvi = ini(QStringLiteral("I_CAMB_PRE")) == QLatin1String("S");
        const bool preuBuit = Reixa->Cells(m.kColTPVPreu, r).isEmpty() || Reixa->Cells(m.kColTPVPreu, r) == QLatin1String(" ");
        p.Enabled = p.Editable = canvi || preuBuit || codi == QLatin1String("0");
        if (canvi && !preuBuit && codi != QLatin1String("0"))
            p.PararEnAutoIncrementa = tpaa_SiNomesRETRO;
        else if (!codi.isEmpty() && p.Editable)
            p.PararEnAutoIncrementa = tpaa_SiForcantEdicio;
        else
            p.PararEnAutoIncrementa = tpaa_No;
        if (!p.Editable)
            p.ColorFons = kInfo;
        break;
    }
    case 7:
        p.Tipus = tMoneda;
        p.Decimals = 2;
        p.Formatat = true;
        p.Longitud = 13;
        p.AmpladaAutomatica = true;
        p.Enabled = p.Editable = false;
        p.ColorFons = kInfo;
        break;
    default:
        p.Visible = false;
        p.AmpladaPixelsForcada = -1000;
        break;
    }
    if (pagat) {
        p.ColorFons = kInfo;
        p.Editable = false;
    }
    if (codi.isEmpty() || m.EsLiniaSuplement(r) || m.EsLiniaComponentBarrejaoCombinat(r))
        p.FontColor = 0xFF0000;  // blue (BGR)
    if (!TeDretModificar() && !TeDretAlta())
        p.Editable = false;
}

bool TVQTPV::ReixaValidaCell(int c, int r, QString& t, bool parMissatges)
{
    tVQTPC_Dades& m = *fDades;
    if (c > 7)
        return true;
    if (fEstaPreguntantDescompteGeneral && c == m.kColTPVDTO) {
        // The percentage of the general discount: a whole number above 0 makes the discount line;
        // anything else makes none. Either way the question ends here.
        fEstaPreguntantDescompteGeneral = false;
        bool ok = false;
        const int percentatge = t.trimmed().toInt(&ok);
        t.clear();
        if (ok && percentatge > 0 && parMissatges && LiniaDescomptePercentatge(r, std::min(percentatge, 100)))
            QTimer::singleShot(0, this, [this, r] { SeguentFilaDespresDescompte(r); });
        else
            QTimer::singleShot(0, this, [this, r] { SeguentFilaDespresDescompte(r - 1); });
        return true;
    }
    if (m.fEstat() == eTPC_Buit)
        m.SerFEstat(eTPC_Alta);
    const bool ok = m.MatriuFesValida(fReixaModel.get(), c, r, t, parMissatges);
    if (!ok) {
        // A code typed in the cell's editor that is no article: the search follows once the
        // validation is over.
        if (c == m.kColTPVCodi && parMissatges && Reixa->MostrantInplaceEdit() && !t.trimmed().isEmpty()) {
            fValidacioArticleCol = c;
            fValidacioArticleFil = r;
            QTimer::singleShot(0, this, [this] { BuscaArticleNoValid(); });
        }
        return false;
    }
    Reixa->SetCells(c, r, t);
    if (c == m.kColTPVCodi)
        m.GestionaLiniesAddicionalsArticleEntrat();
    if (!Reixa->Cells(m.kColTPVCodi, r).trimmed().isEmpty())
        m.PosaImportLinea(fReixaModel.get(), r);
    if (m.fEstat() == eTPC_Carregat)
        m.SerFEstat(eTPC_Rectificat);
    m.PeuCalculaTotals();
    m.PeuPosaTotals();
    MostraDisplay();
    // A new row below the last one with a code, so that the next line can be typed.
    const int ultima = Reixa->RowCount() - 1;
    if (!Reixa->Cells(m.kColTPVCodi, ultima).trimmed().isEmpty() && c >= m.kColTPVQuantitat)
        fReixaModel->InsertaFila(ultima + 1);
    return true;
}

void TVQTPV::DescompteGeneralClick()
{
    tVQTPC_Dades& m = *fDades;
    const int fila = Reixa->Row();
    // Only on the empty last row (whatever its editor holds) below at least one line.
    if (m.DadesEmpresa.TipusOperacio != etdTPV_Ticket || fReixaModel->EstaReixaBuida() || fila <= 0 ||
        fila != Reixa->RowCount() - 1 || !fReixaModel->EstaFilaBuida(fila))
        return;
    const QString text = Reixa->MostrantInplaceEdit() ? Reixa->ValorInplaceEdit().trimmed() : QString();
    const Money import = text.isEmpty() ? Money() : TextAMoneda(text);
    if (Reixa->MostrantInplaceEdit())
        Reixa->AmagaEditor(false);
    if (!import.isZero()) {
        // A typed amount is the discount itself.
        tpcdto::EscriuLiniaDescompte(m, fila, Tx(51026, "Descuento general"), tpcdto::TipusIvaDescompteGeneral(m, fila),
                                     import);
        m.PosaTitolPrimersSegons(fila);
        MostraDisplay();
        SeguentFilaDespresDescompte(fila);
        return;
    }
    // No amount: the discount cell of the row, enabled for it, asks for a percentage.
    fEstaPreguntantDescompteGeneral = true;
    Reixa->setFocus();
    Reixa->SetCol(m.kColTPVDTO);
    Reixa->Invalidate();
    Reixa->EntraACellActual();
    PosaPosicio(PosicioDeColumna(m.kColTPVDTO, fPosicioTPV));
}

bool TVQTPV::LiniaDescomptePercentatge(int parFila, int parPercentatge)
{
    tVQTPC_Dades& m = *fDades;
    if (parPercentatge <= 0 || parFila < 0 || parFila >= Reixa->RowCount())
        return false;
    if (m.fEstat() == eTPC_Buit)
        m.SerFEstat(eTPC_Alta);
    const QString iva = tpcdto::TipusIvaDescompteGeneral(m, parFila);
    const Money import = tpcdto::ImportDescompte(m, parPercentatge, iva);
    const QString descripcio =
        Tx(57101, "Descuento") + QLatin1Char(' ') + QString::number(parPercentatge) + Tx(57102, "%");
    tpcdto::EscriuLiniaDescompte(m, parFila, descripcio, iva, import);
    Reixa->SetCells(m.kColTPVDTO, parFila, QString());
    m.PosaTitolPrimersSegons(parFila);
    m.PintarDisplay(tmLiniaArticle, parFila, Money());
    MostraDisplay();
    return true;
}

void TVQTPV::SeguentFilaDespresDescompte(int parFila)
{
    if (Reixa->MostrantInplaceEdit())
        Reixa->AmagaEditor(false);
    // The row after the given one; an empty one is added after a discount line that is last.
    int fila = std::max(parFila + 1, 0);
    if (fila >= Reixa->RowCount())
        fReixaModel->InsertaFila(Reixa->RowCount());
    fila = std::min(fila, Reixa->RowCount() - 1);
    // An unused row left behind below the new one goes.
    Reixa->setFocus();
    Reixa->SetRow(fila);
    Reixa->SetCol(fDades->kColTPVCodi);
    Reixa->Invalidate();
    Reixa->EntraACellActual();
    PosaPosicio(epReixaCodi);
}

bool TVQTPV::EscriuCella(int parCol, int parFila, const QString& parText)
{
    while (Reixa->RowCount() <= parFila)
        fReixaModel->InsertaFila(Reixa->RowCount());
    Reixa->SetRow(parFila);
    Reixa->SetCol(parCol);
    QString t = parText;
    if (!ReixaValidaCell(parCol, parFila, t, true))
        return false;
    return true;
}

void TVQTPV::MostraTotalsPerIva(tAcumulats& a, const tKDPercentatgesIVA& parIvas, bool parGran)
{
    Q_UNUSED(parGran);
    // Bands used, in order, onto rows C, B, A.
    QList<int> bandes;
    for (int b = 0; b < 5; ++b)
        if (!a.DesglosatIva[size_t(b)].Suma.isZero() || !a.DesglosatIva[size_t(b)].Base.isZero())
            bandes.append(b);
    const char* files[] = {"C", "B", "A"};
    for (int i = 0; i < 3; ++i) {
        const QString f = QString::fromLatin1(files[i]);
        if (i < bandes.size()) {
            const tAcumulatIva& v = a.DesglosatIva[size_t(bandes[i])];
            fPeu->PosaText(QStringLiteral("Suma") + f, FormataImport(false, v.Suma));
            fPeu->PosaText(QStringLiteral("Dto") + f, FormataImport(false, v.TotDto + v.TotPP));
            fPeu->PosaText(QStringLiteral("Base") + f, FormataImport(false, v.Base));
            // The band's rate as its VAT over its base shows it.
            Q_UNUSED(parIvas);
            const Money taxa = v.Base.isZero() ? Money()
                                               : ArrodoneixA2Decimals(DivideixMoneda(v.ImpIva * 100, v.Base));
            fPeu->PosaText(QStringLiteral("Iva") + f, MonedaAText(taxa));
            fPeu->PosaText(QStringLiteral("TotIva") + f, FormataImport(false, v.ImpIva));
            fPeu->PosaText(QStringLiteral("TotRe") + f, FormataImport(false, v.ImpRec));
        } else {
            for (const char* n : {"Suma", "Dto", "Base", "Iva", "TotIva", "Re", "TotRe"})
                fPeu->PosaText(QString::fromLatin1(n) + f, QString());
        }
    }
    fPeu->PosaText(QStringLiteral("ImportTotal"), FormataImport(false, a.Total));
}

void TVQTPV::MostraDisplay()
{
    Display->setText(fDades->fEstat() == eTPC_Buit ? QString() : FormataImport(true, fDades->Acumulats.Total));
}

// --- Focus machine -----------------------------------------------------------------------------

tTPVEntradaPosicio TVQTPV::EntradaPosicio() const
{
    const tVQTPC_Dades& m = *fDades;
    tTPVEntradaPosicio e;
    e.Posicio = fPosicioTPV;
    e.Quelm = tVQTPC_Dades::EstatVolnikQuelm() == eQuelm;
    e.Buit = m.fEstat() == eTPC_Buit;
    e.Nou = m.fEstat() == eTPC_Alta;
    e.Estat = m.EstatDocument();
    e.Tipus = m.DadesEmpresa.TipusOperacio;
    auto* self = const_cast<TVQTPV*>(this);
    e.DretModificar = self->TeDretModificar();
    e.DretAlta = self->TeDretAlta();
    e.Nivells.Op50003 = NivellAccesOperacio(50003);
    // The program's rights tree declares the cash movements and the reprint under the codes of
    // their buttons; collecting from the bar follows the point of sale's own right.
    e.Nivells.Op50010 = NivellAccesOperacio(51049);
    e.Nivells.Op50014 = NivellAccesOperacio(OperacioTPV);
    e.Nivells.Op50015 = NivellAccesOperacio(51097);
    e.Nivells.Op21012 = NivellAccesOperacio(21012);
    e.Nivells.Op21014 = NivellAccesOperacio(21014);
    e.Nivells.Op21016 = NivellAccesOperacio(21016);
    e.VendaMostrador = m.VendaMostrador;
    e.TeTaula = EditNumeroTaula->text().trimmed().toInt() > 0;
    e.RecFactM = ValorINIText(QStringLiteral("I_REC_FACT")) == QLatin1String("M");
    e.PrgDtoG = ValorINIText(QStringLiteral("I_PRG_DTOG")) == QLatin1String("S");
    e.CambPre = ValorINIText(QStringLiteral("I_CAMB_PRE")) == QLatin1String("S");
    e.FactTicI = ValorINIText(QStringLiteral("I_FACT_TIC")) == QLatin1String("I");
    e.NoAnterior = m.fNO_ExisteixDocumentAnterior;
    e.NoSeguent = m.fNO_ExisteixDocumentSeguent;
    e.Bascula = m.TeBascula;
    e.IdiomesActius = ExisteixGLOB() && IdiomesActius(GLOB().ThreadPrincipal.get());
    e.Hotel = ExisteixProgramaHotel();
    // A ticket's grid shows prices with VAT, and so does a delivery note's or invoice's on a price
    // level whose prices include VAT.
    e.PreusAmbIva = fDades->PreusAmbIva();
    const int r = Reixa->Row();
    e.ReixaBuida = Reixa->EstaReixaBuida();
    e.FilaActual = r;
    e.FilaActualBuida = Reixa->EstaFilaBuida(r);
    e.FilaActualUltima = r == Reixa->RowCount() - 1;
    e.EditorObert = Reixa->MostrantInplaceEdit();
    e.FilaEspecial = m.EsLiniaObservacio(r) || m.EsLiniaSuplement(r) || m.EsLiniaComponentBarrejaoCombinat(r);
    const QString codi = Reixa->Cells(m.kColTPVCodi, r).trimmed();
    e.FilaTeCodi = !codi.isEmpty();
    e.FilaTeCodiODescripcio = e.FilaTeCodi || !Reixa->Cells(m.kColTPVDescripcio, r).trimmed().isEmpty();
    e.QuantitatNoZero = !TextAMoneda(Reixa->Cells(m.kColTPVQuantitat, r)).isZero();
    e.DtoEs99 = Reixa->Cells(m.kColTPVDTO, r).trimmed() == QLatin1String("99");
    return e;
}

void TVQTPV::PosaPosicio(tTPVPosicio parPosicio)
{
    fPosicioTPV = parPosicio;
    const tTPVSortidaPosicio s = CalculaPosicioTPV(EntradaPosicio());
    AplicaPosicio(s);
}

void TVQTPV::AplicaPosicio(const tTPVSortidaPosicio& s)
{
    const bool quelm = tVQTPC_Dades::EstatVolnikQuelm() == eQuelm;
    EditNumeroTaula->setEnabled(s.EditNumeroTaula);
    EditPersones->setEnabled(s.EditPersones);
    EditNumeroClient->setEnabled(s.EditNumeroClient);
    EditSerieFactura->setEnabled(s.EditSerieFactura);
    EditNumeroCambreroVenedor->setEnabled(s.EditNumeroCambreroVenedor);
    if (!EsPosicioReixa(fPosicioTPV) && Reixa->MostrantInplaceEdit())
        Reixa->AmagaEditor(true);
    Reixa->setEnabled(s.Reixa);
    tZ72StringGridOpcions o = Reixa->Opcions();
    o.setFlag(toGrid_MostrarCursorQuanNoEnfocat, s.Reixa && EsPosicioReixa(fPosicioTPV));
    Reixa->SetOpcions(o);
    Q_UNUSED(quelm);
    const std::array<tZ72Boto2Lin*, 5> b = {Boto2LinA, Boto2LinB, Boto2LinC, Boto2LinD, Boto2LinE};
    for (size_t i = 0; i < 5; ++i) {
        if (s.Botons[i].Text != 0) {
            fTextBotons[i] = s.Botons[i].Text;
            b[i]->SetCaption2Lin(TextBoto(s.Botons[i].Text));
            b[i]->setText(TextBoto(s.Botons[i].Text));
            AjustaCaptionBoto(b[i]);
        }
        b[i]->setEnabled(s.Botons[i].Enabled);
    }
    fUltimaSortida = s;
    RefrescaBotonsSegonsPosicio();
}

void TVQTPV::PreparaModificacions(tModificacionsAFerAControls& m)
{
    tZ72FillaMDIF::PreparaModificacions(m);
    const tTPVSortidaPosicio& s = fUltimaSortida;
    m[tBotoConfig].pVisible = false;
    for (tControlsAModificar c : {tBoto2LinA, tBoto2LinB, tBoto2LinC, tBoto2LinD})
        m[c].pEnabled = fUltimaSortida.Botons[size_t(c - tBoto2LinA)].Enabled;
    if (!s.CanviaBarra)
        return;
    m[tBotoF2].pEnabled = s.F2;
    if (s.EnllacF2)
        m[tBotoF2].pEnllac = s.EnllacF2;
    m[tBotoF3].pEnabled = s.F3;
    m[tBotoF4].pEnabled = s.F4;
    m[tBotoANT].pEnabled = s.Anterior;
    m[tBotoSIG].pEnabled = s.Seguent;
    m[tBotoINS].pEnabled = s.INS || (fPosicioTPV == epReixaCodi && PortapapersTeLiniesTPV());
    m[tBotoSUP].pEnabled = s.SUP;
    m[tBotoINI].pEnabled = s.INI;
    m[tBotoFIN].pEnabled = s.FIN;
    m[tBotoINT].pEnabled = s.INT;
    m[tBotoESC].pEnabled = s.ESC || true;
    if (s.ImatgeINI)
        m[tBotoINI].pTipusImatge = s.ImatgeINI;
    if (s.ImatgeFIN)
        m[tBotoFIN].pTipusImatge = s.ImatgeFIN;
    if (s.ImatgeF4)
        m[tBotoF4].pTipusImatge = s.ImatgeF4;
    if (s.ImatgeINS)
        m[tBotoINS].pTipusImatge = s.ImatgeINS;
}

bool TVQTPV::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        const bool carregat = fDades && fDades->fEstat() == eTPC_Carregat;
        if (o == EditNumeroTaula) {
            // Back to the table number of a table where nothing was ordered: it is free again.
            if (fDades->fEstat() == eTPC_Alta && Reixa->EstaReixaBuida()) {
                const tVQTPC_B_DadesTPV& c = fDades->DocumentAparcat.Capcalera;
                if (c.V_NUM_CAP)
                    tVQTPC_B::EsborraDocument(c.V_NUM_CAP, c.V_NUM_DOC, c.V_MESA);
                AlliberaBloqueigDocument();
                fDades->PosaTotEnBlanc();
                fDades->DocumentAparcat.Buida();
            }
            PosaPosicio(epNumeroTaula);
        } else if (o == EditNumeroCambreroVenedor || o == EditPersones) {
            if (carregat && !ComprovaDocumentLliure()) {
                QTimer::singleShot(0, this, [this] {
                    PosaPosicio(epBotons);
                    BotoINT->setFocus();
                });
                return false;
            }
            PosaPosicio(o == EditPersones ? epPersones : epNumeroCambreroVenedor);
        } else if (o == EditSerieFactura) {
            PosaPosicio(epSerieFac);
        } else if (o == EditNumeroClient) {
            PosaPosicio(epNumeroClient);
        }
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (enter || (k->key() == Qt::Key_Tab && o == EditNumeroCambreroVenedor)) {
            if (o == EditNumeroTaula) {
                ValidaTaula(EditNumeroTaula->text());
                return true;
            }
            if (o == EditNumeroCambreroVenedor) {
                ValidaCambrer(EditNumeroCambreroVenedor->text());
                return true;
            }
            if (o == EditPersones) {
                PersonesEnter();
                return true;
            }
            if (o == EditSerieFactura) {
                ValidaSerie(EditSerieFactura->text());
                return true;
            }
        }
    }
    return tZ72FillaMDIF::eventFilter(o, e);
}

void TVQTPV::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if (Key == Qt::Key_Escape && EsPosicioReixa(fPosicioTPV) && !Reixa->MostrantInplaceEdit()) {
        Key = 0;
        // Typed lines are never thrown away unasked: as Home, Escape asks first.
        if (fDades->fEstat() != eTPC_Buit && !Reixa->EstaReixaBuida() &&
            Missatge(55502, QStringLiteral("Se perderán los cambios. ¿Continuar?"), {}, mtConfirmation, 3) != 6)
            return;
        AlliberaTaulaSenseComanda();
        close();
        return;
    }
    tZ72FillaMDIF::FormKeyDown(Key, Shift);
}

// Leaving a table where nothing was parked (its document still the empty one stored when the
// table was taken) frees it, as going back to the table number does; a parked document stays as
// it was parked, without the lines typed since. Only while this terminal holds the document.
void TVQTPV::AlliberaTaulaSenseComanda()
{
    if (!fDades)
        return;
    const tVQTPC_B_DadesTPV c = fDades->DocumentAparcat.Capcalera;
    if (fDades->fEstat() == eTPC_Alta && c.V_NUM_CAP != 0
        && (ProducteSenseBloqueig() || fBloqueig.HiHaAlgunBloqueig())) {
        try {
            tVQTPC_B::EsborraDocument(c.V_NUM_CAP, c.V_NUM_DOC, c.V_MESA);
            tVQTPC_B::RefrescaStatusTaulaAPlanell(c.V_MESA);
        } catch (const Exception& e) {
            MostraMissatge(e.message(), mtError, 4, 0, windowTitle(), bdAceptar);
        }
    }
    AlliberaBloqueigDocument();
}

// --- Header ----------------------------------------------------------------------------------------

bool TVQTPV::ValidaTaula(const QString& parText)
{
    if (fValidantTaula)
        return false;
    fValidantTaula = true;
    auto fi = qScopeGuard([this] { fValidantTaula = false; });
    tVQTPC_Dades& m = *fDades;
    const QString text = parText.trimmed();
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!text.isEmpty() && (!ok || n < 0)) {
        EditNumeroTaula->setText(fTaulaInicial);
        return false;
    }
    if (m.fEstat() == eTPC_Buit) {
        if (text.isEmpty()) {
            // A sale without a table: a ticket.
            m.DadesEmpresa.TipusOperacio = etdTPV_Ticket;
            PosaNomDocument();
            EditNumeroCambreroVenedor->setFocus();
            return true;
        }
        if (FerCarregaDocumentSegonsTaula(tTPCF_Igual, n, 0)) {
            m.fNO_ExisteixDocumentAnterior = m.fNO_ExisteixDocumentSeguent = false;
            PosaPosicio(epBotons);
            BotoINT->setFocus();
            return true;
        }
        if (fRefusatPerBloqueig) {
            EditNumeroTaula->setText(fTaulaInicial);
            EditNumeroTaula->selectAll();
            return false;
        }
        int persones = 0;
        if (m.SincronitzaKDMES_M(n)) {
            persones = m.CacheMES_M.fBuscaValorOpcio(QStringLiteral("M_PERSONAS")).toInt();
        } else {
            dal::Query q(tVQTPC_B::Connexio(), QStringLiteral("SELECT M_TIPO_REG FROM KDMES WHERE M_TIPO_REG='M'"));
            if (q.Open() && !q.Eof()) {
                EditNumeroTaula->setText(text);
                if (Missatge(55451, QStringLiteral("La mesa %1 no está en el plano de mesas. ¿Rechazarla?"),
                             {text}, mtConfirmation, 3) == 6) {
                    EditNumeroTaula->setText(fTaulaInicial);
                    return false;
                }
            }
        }
        if (EditPersones->text().trimmed().isEmpty() && persones > 0)
            EditPersones->setText(QString::number(persones));
        m.pTaula = text;
        m.DadesEmpresa.TipusOperacio = m.VQRetornaTipusDocumentSegonsTaulaZonaClient();
        if (m.DadesEmpresa.TipusOperacio == etdTPV_Factura) {
            m.SincronitzaKDCLI(0);
            QString serie;
            if (m.VenedorCambrerEscollit >= 0 && m.SincronitzaKDVEN(m.VenedorCambrerEscollit))
                serie = m.CacheVEN.fBuscaValorOpcio(QStringLiteral("V_SER_FAC")).toString().trimmed();
            if (serie.isEmpty())
                serie = m.CacheCLI.fBuscaValorOpcio(QStringLiteral("C_SER_FAC")).toString().trimmed();
            m.DadesEmpresa.SerieFactura = serie;
            m.DocumentAparcat.Capcalera.V_SER_FAC = serie;
        }
        PosaNomDocument();
        EditNumeroTaula->setText(text);
        // The table is taken at once: its empty document is stored, so that every terminal sees it.
        if (!FerGravaDocument(etOcupat))
            return false;
        m.SerFEstat(eTPC_Alta);
        if (!Bloqueja()) {
            m.SerFEstat(eTPC_Buit);
            return false;
        }
        fTaulaInicial = text;
        CanviaColors();
        EditNumeroCambreroVenedor->setFocus();
        return true;
    }
    // A document on the screen: typing another table moves or joins it.
    if (!text.isEmpty() && text != fTaulaInicial) {
        int numCap = 0;
        const tEstatDocumentTPV estat = tVQTPC_B::EstatTaulaSiOcupadaoCobrada(n, numCap);
        const int id = estat == etReserva ? 51079 : estat == etFacturat ? 51019 : estat == etCobrat ? 51098 : 0;
        if (id) {
            const char* defecte = estat == etReserva ? "La mesa %1 está reservada."
                                  : estat == etFacturat ? "La mesa %1 está facturada."
                                                        : "La mesa %1 está cobrada.";
            Missatge(id, QString::fromUtf8(defecte), {text}, mtWarning, 4);
            EditNumeroTaula->setText(fTaulaInicial);
            EditNumeroTaula->setFocus();
            return false;
        }
        if (estat == etOcupat)
            return JuntaAmbTaula(n, numCap);
        // A free table: the document moves there.
        m.pTaula = text;
        m.DocumentAparcat.Capcalera.V_MESA = n;
        if (!FerGravaDocument(m.EstatDocument() == etLliure ? etOcupat : m.EstatDocument())) {
            EditNumeroTaula->setText(fTaulaInicial);
            return false;
        }
        fTaulaInicial = text;
        tVQTPC_B::RefrescaStatusTaulaAPlanell(n);
    }
    m.Recalcular_Ives_PreusUnit_Imports_Linies();
    m.PeuCalculaTotals();
    m.PeuPosaTotals();
    PosaNomDocument();
    return true;
}

bool TVQTPV::JuntaAmbTaula(int parTaula, int parNumCap)
{
    tVQTPC_Dades& m = *fDades;
    const QString text = QString::number(parTaula);
    const auto refusa = [this] {
        EditNumeroTaula->setText(fTaulaInicial);
        EditNumeroTaula->setFocus();
        return false;
    };
    if (Missatge(51075, QStringLiteral("La mesa %1 está ocupada. ¿Desea juntar las dos mesas?"), {text}, mtConfirmation, 3) != 6)
        return refusa();
    // The other table's document is held while the lines move; a lock held elsewhere is told by the model.
    if (!m.Bloqueja2PerDocumentAparcat(parNumCap))
        return refusa();
    bool junt = false;
    try {
        junt = m.RutinaJuntarTaules(parTaula);
    } catch (const Exception& e) {
        MostraMissatge(e.message(), mtError, 4, 0, windowTitle(), bdAceptar);
    }
    m.DesBloqueja2PerDocumentAparcat();
    if (!junt)
        return refusa();
    // This document is now part of the other one: the window shows the joined document.
    PosaTotEnBlanc();
    if (!FerCarregaDocumentSegonsTaula(tTPCF_Igual, parTaula, 0)) {
        PosaTotEnBlancIEnfocaCapcalera();
        return false;
    }
    tVQTPC_B::RefrescaStatusTaulaAPlanell(parTaula);
    m.fNO_ExisteixDocumentAnterior = m.fNO_ExisteixDocumentSeguent = false;
    PosaPosicio(epBotons);
    BotoINT->setFocus();
    return true;
}

bool TVQTPV::ValidaCambrer(const QString& parText)
{
    tVQTPC_Dades& m = *fDades;
    QString text = parText.trimmed();
    if (text.isEmpty())
        text = QStringLiteral("0");
    const int n = text.toInt();
    if (!m.SincronitzaKDVEN(n)) {
        Missatge(51202, QStringLiteral("El camarero %1 no existe."), {text}, mtWarning, 4);
        EditNumeroCambreroVenedor->selectAll();
        return false;
    }
    EditNumeroCambreroVenedor->setText(text);
    m.pVenedorCambrerDocument = n;
    m.DocumentAparcat.Capcalera.V_VEN_CAM = n;
    if (EditPersones->isEnabled()) {
        EditPersones->setFocus();
    } else {
        if (m.fEstat() == eTPC_Buit)
            m.SerFEstat(eTPC_Alta);
        AnarALinies();
    }
    return true;
}

void TVQTPV::PersonesEnter()
{
    fDades->DocumentAparcat.Capcalera.V_PERSONAS = EditPersones->text().trimmed().toInt();
    if (fDades->fEstat() == eTPC_Buit)
        fDades->SerFEstat(eTPC_Alta);
    AnarALinies();
}

bool TVQTPV::ValidaSerie(const QString& parText)
{
    const QString s = parText.trimmed().toUpper();
    if (s.size() != 1 || s < QLatin1String("A") || s > QLatin1String("U")) {
        Missatge(55500, QStringLiteral("La serie debe ir de la A a la %1."), {QStringLiteral("U")}, mtInformation, 4);
        return false;
    }
    if (s != fDades->DadesEmpresa.SerieFactura) {
        fDades->DadesEmpresa.SerieFactura = s;
        fDades->RecalculaDocument();
        fDades->PeuCalculaTotals();
        fDades->PeuPosaTotals();
    }
    EditSerieFactura->setText(s);
    AnarALinies();
    return true;
}

void TVQTPV::AnarALinies()
{
    if (fDades->fEstat() == eTPC_Carregat && !ComprovaDocumentLliure())
        return;
    TreuFilesBuidesFinals();
    if (!Reixa->EstaFilaBuida(Reixa->RowCount() - 1))
        fReixaModel->InsertaFila(Reixa->RowCount());
    PosaPosicio(epReixaCodi);
    Reixa->setEnabled(true);
    Reixa->setFocus();
    Reixa->Posiciona(fDades->kColTPVCodi, Reixa->RowCount() - 1);
    Reixa->EntraACellActual();
    PosaPosicio(epReixaCodi);
}

void TVQTPV::TreuFilesBuidesFinals()
{
    tVQTPC_Dades& m = *fDades;
    if (Reixa->MostrantInplaceEdit())
        Reixa->AmagaEditor(false);
    int n = Reixa->RowCount();
    while (n > 1 && Reixa->Cells(m.kColTPVCodi, n - 1).trimmed().isEmpty() &&
           Reixa->Cells(m.kColTPVDescripcio, n - 1).trimmed().isEmpty())
        --n;
    if (n < Reixa->RowCount())
        Reixa->SetRowCount(n);
}

// --- Documents -------------------------------------------------------------------------------------

bool TVQTPV::DescripcioArticleBuida(const QString& parCodi, bool& parBuida)
{
    const QString codi = parCodi.trimmed();
    // The article the engine holds (the line being entered) answers without a read, and freshest.
    const tZ72Opcions& art = fDades->CacheART;
    if (art.Count() > 0 && art.fBuscaValorOpcio(QStringLiteral("A_CODIGO")).toString().trimmed() == codi) {
        parBuida = art.fBuscaValorOpcio(QStringLiteral("A_DESCRIP")).toString().trimmed().isEmpty();
        fDescripcioArticleBuida.insert(codi, parBuida);
        return true;
    }
    const auto it = fDescripcioArticleBuida.constFind(codi);
    if (it != fDescripcioArticleBuida.constEnd()) {
        parBuida = *it;
        return true;
    }
    if (!fDescripcionsPerLlegir.contains(codi)) {
        if (fDescripcionsPerLlegir.isEmpty())
            QTimer::singleShot(0, this, [this] { LlegeixDescripcionsPendents(); });
        fDescripcionsPerLlegir << codi;
    }
    return false;
}

void TVQTPV::LlegeixDescripcionsPendents()
{
    const QStringList codis = std::exchange(fDescripcionsPerLlegir, {});
    if (codis.isEmpty())
        return;
    // Not blank until read: a read that fails is not asked again at every paint.
    for (const QString& codi : codis)
        fDescripcioArticleBuida.insert(codi, false);
    for (const QString& codi : codis) {
        tZ72Opcions art;
        if (tVQTPC_B::SincronitzaKDART(codi, art)
            && art.fBuscaValorOpcio(QStringLiteral("A_CODIGO")).toString().trimmed() == codi)
            fDescripcioArticleBuida.insert(codi, art.fBuscaValorOpcio(QStringLiteral("A_DESCRIP")).toString().trimmed().isEmpty());
    }
    if (Reixa)
        Reixa->Invalidate();
}

void TVQTPV::MostraDocumentCarregat()
{
    tVQTPC_Dades& m = *fDades;
    // A document loaded again reads its articles again (one may have been changed meanwhile).
    fDescripcioArticleBuida.clear();
    const tVQTPC_B_DadesTPV& c = m.DocumentAparcat.Capcalera;
    if (!Reixa->EstaFilaBuida(Reixa->RowCount() - 1))
        fReixaModel->InsertaFila(Reixa->RowCount());
    EditNumeroTaula->setText(c.V_MESA ? QString::number(c.V_MESA) : QString());
    EditNumeroCambreroVenedor->setText(QString::number(c.V_VEN_CAM));
    EditPersones->setText(c.V_PERSONAS ? QString::number(c.V_PERSONAS) : QString());
    EditNumeroClient->setText(QString::number(c.V_CLIENTE));
    fTaulaInicial = EditNumeroTaula->text();
    m.SincronitzaKDVEN(c.V_VEN_CAM);
    CanviaColors();
    PosaNomDocument();
    MostraDadesClient();
    MostraDisplay();
}

bool TVQTPV::FerCarregaDocumentSegonsTaula(tTPC_BDireccio parDireccio, int parTaula, int parNumCap)
{
    return CarregaDocument(parDireccio, parTaula, parNumCap);
}

bool TVQTPV::FerCarregaDocumentSegonsID(int parNumCap)
{
    return CarregaDocument(tTPCF_Igual, -1, parNumCap);
}

bool TVQTPV::CarregaDocument(tTPC_BDireccio parDireccio, int parTaula, int parNumCap)
{
    fRefusatPerBloqueig = false;
    AlliberaBloqueigDocument();
    tVQTPC_ResultatCarrega r = rcTPC_NoCarregat;
    try {
        r = fDades->FerCarregaDocumentSegonsTaulaoClient(parDireccio, parTaula, parTaula == -1 ? -1 : 0, parNumCap);
    } catch (const Exception& e) {
        MostraMissatge(e.message(), mtError, 4, 0, windowTitle(), bdAceptar);
        return false;
    }
    if (r == rcTPC_AltraVenedorCambrer) {
        PosaTotEnBlancIEnfocaCapcalera();
        return false;
    }
    if (r != rcTPC_Carregat)
        return false;
    const tVQTPC_B_DadesTPV& c = fDades->DocumentAparcat.Capcalera;
    // Another terminal working on it: the user is told who holds it and it is not shown.
    if (!TeBloqueigLliure(c.V_NUM_CAP, c.V_MESA)) {
        PosaTotEnBlanc();
        fRefusatPerBloqueig = true;
        return false;
    }
    MostraDocumentCarregat();
    return true;
}

bool TVQTPV::TeBloqueigLliure(int parNumCap, int parTaula)
{
    if (ProducteSenseBloqueig() || parNumCap <= 0)
        return true;
    const QString id = QStringLiteral("cap=%1").arg(parNumCap);
    const QString usuari = GLOB().ThreadPrincipal->LUsuari();
    if (fBloqueig.Get_Lock(id, tZ72BD_Empresa, usuari.isEmpty() ? QStringLiteral("?") : usuari))
        return true;
    fRefusatPerBloqueig = true;
    QString qui;
    try {
        qui = fBloqueig.Get_QuiBloqueja(id, tZ72BD_Empresa).trimmed();
    } catch (const Exception&) {
    }
    Missatge(51203, QStringLiteral("La mesa %1 está abierta en otro terminal (usuario %2)."),
             {QString::number(parTaula), qui.isEmpty() ? QStringLiteral("?") : qui}, mtWarning, 4);
    return false;
}

bool TVQTPV::ProducteSenseBloqueig()
{
    return ExisteixGLOB() && GLOB().Programa2B().trimmed().toUpper() == QLatin1String("PW");
}

bool TVQTPV::Bloqueja()
{
    const tVQTPC_B_DadesTPV& c = fDades->DocumentAparcat.Capcalera;
    if (fBloqueig.HiHaAlgunBloqueig() && fBloqueig.LockedID() == QStringLiteral("cap=%1").arg(c.V_NUM_CAP))
        return true;
    fBloqueig.Release_Lock();
    return TeBloqueigLliure(c.V_NUM_CAP, c.V_MESA);
}

void TVQTPV::AlliberaBloqueigDocument()
{
    if (!ProducteSenseBloqueig())
        fBloqueig.Release_Lock();
}

bool TVQTPV::ComprovaDocumentLliure()
{
    const tVQTPC_B_DadesTPV& c = fDades->DocumentAparcat.Capcalera;
    if (c.V_NUM_CAP == 0 || ProducteSenseBloqueig() || fBloqueig.HiHaAlgunBloqueig())
        return true;
    tVQTPC_B_DadesDocumentAparcat d;
    if (!tVQTPC_B::CarregaDocumentSegonsID(c.V_NUM_CAP, d)) {
        PosaTotEnBlancIEnfocaCapcalera();
        return false;
    }
    if (d.Capcalera.V_ESTADO == etCobrat)
        return true;
    return Bloqueja();
}

bool TVQTPV::FerGravaDocument(tEstatDocumentTPV parEstat)
{
    tVQTPC_Dades& m = *fDades;
    TreuFilesBuidesFinals();
    m.PeuCalculaTotals();
    // The model stores it (reserved while it has no lines) and prints the kitchen tickets of the
    // lines changed since the last park.
    try {
        m.FerGravaDocument(parEstat, EditNumeroTaula->text().trimmed().toInt(), EditPersones->text().trimmed().toInt());
    } catch (const Exception& e) {
        // Lost with the connection: the program's handler offers to connect again and then gives
        // the key or click that asked for this again (the store's transaction went with the session).
        if (ConnexioSessioTancada())
            throw;
        MostraMissatge(e.message(), mtError, 4, 0, windowTitle(), bdAceptar);
        return false;
    } catch (const std::exception& e) {
        MostraMissatge(QString::fromUtf8(e.what()), mtError, 4, 0, windowTitle(), bdAceptar);
        return false;
    }
    tVQTPC_B::RefrescaStatusTaulaAPlanell(m.DocumentAparcat.Capcalera.V_MESA);
    if (!Reixa->EstaFilaBuida(Reixa->RowCount() - 1))
        fReixaModel->InsertaFila(Reixa->RowCount());
    CanviaColors();
    return true;
}

void TVQTPV::PosaTotEnBlanc()
{
    if (!fDades)
        return;
    AlliberaBloqueigDocument();
    fDades->PosaTotEnBlanc();
    fDades->DocumentAparcat.Buida();
    EditNumeroClient->clear();
    EditNumeroTaula->clear();
    EditNumeroCambreroVenedor->clear();
    EditPersones->clear();
    fTaulaInicial.clear();
    if (Reixa->MostrantInplaceEdit())
        Reixa->AmagaEditor(false);
    Reixa->SetRowCount(1);
    for (int c = 0; c < Reixa->ColCount(); ++c)
        Reixa->SetCells(c, 0, QString());
    Reixa->SetRow(0);
    PanelClient->clear();
    LObservacions->clear();
    LObservacionsArticle->clear();
    fDades->QuelmRowCodiRepetit = fDades->QuelmRowCodiRepetitBo = -1;
    fDades->QuelmFetRetroaCodiRep = false;
    fDades->PeuPosaTotalsEnBlanc();
    MostraDisplay();
    CanviaColors();
    PosaNomDocument();
}

void TVQTPV::PosaTotEnBlancIEnfocaCapcalera()
{
    PosaTotEnBlanc();
    PosaPosicio(epNumeroTaula);
    EditNumeroTaula->setEnabled(true);
    EditNumeroTaula->setFocus();
}

void TVQTPV::CanviaIdiomaDocument()
{
    tVQTPC_Dades& m = *fDades;
    // The next language from 1 to 6 that the company names; after the last one, none.
    int idioma = 0;
    for (int n = m.DadesEmpresa.Idioma + 1; n <= 6 && idioma == 0; ++n)
        if (!ValorINI(QStringLiteral("I_IDIOMA%1").arg(n)).toString().trimmed().isEmpty())
            idioma = n;
    m.DadesEmpresa.Idioma = idioma;
    if (m.fEstat() == eTPC_Carregat)
        m.SerFEstat(eTPC_Rectificat);
    FerGravaDocument(m.EstatDocument() <= etReserva ? etOcupat : m.EstatDocument());
    CanviaColors();
}

void TVQTPV::PosaNomDocument()
{
    switch (fDades->DadesEmpresa.TipusOperacio) {
    case etdTPV_Ticket:
        NomTipusDocument->setText(Tx(51005, "Ticket"));
        break;
    case etdTPV_Albara:
        NomTipusDocument->setText(Tx(51006, "Albarán"));
        break;
    case etdTPV_Factura:
        NomTipusDocument->setText(Tx(51007, "Factura"));
        break;
    }
}

void TVQTPV::CanviaColors()
{
    tVQTPC_Dades& m = *fDades;
    const tEstatDocumentTPV estat = m.fEstat() == eTPC_Buit ? etLliure : m.EstatMostrat();
    QString text;
    QColor fons = palette().color(QPalette::Window);
    if (estat != etLliure || ValorINIText(QStringLiteral("I_REC_FACT")) != QLatin1String("M")) {
        text = Tx(kIdEstat[estat], kTextEstat[estat]);
    } else {
        fons = QColor(255, 213, 213);
        text = m.VendaMostrador ? Tx(55503, "VENTA MOSTRADOR") : Tx(55504, "VENTA MESA");
    }
    const QColor color = kColorEstat[estat];
    const int idioma = m.DadesEmpresa.Idioma;
    if (idioma >= 1 && idioma <= 6) {
        const QString nom = ValorINI(QStringLiteral("I_IDIOMA%1").arg(idioma)).toString().trimmed();
        if (!nom.isEmpty())
            text = text.isEmpty() ? nom : text + QStringLiteral("/") + nom;
    }
    TexteEstatTaula->setText(text);
    TexteEstatTaula->setVisible(!text.trimmed().isEmpty());
    QPalette pe = TexteEstatTaula->palette();
    pe.setColor(QPalette::Window, fons);
    pe.setColor(QPalette::WindowText, color);
    TexteEstatTaula->setPalette(pe);
    QPalette pn = NomTipusDocument->palette();
    pn.setColor(QPalette::WindowText, color);
    NomTipusDocument->setPalette(pn);
    PeuReixa->setStyleSheet(QStringLiteral("QFrame#PeuReixa { border: 2px solid %1; } QLabel { color: %1; }")
                                .arg(color.name()));
    QPalette pd = Display->palette();
    // The pale tint of the state's colour.
    pd.setColor(QPalette::Window, QColor((color.red() + 4 * 255) / 5, (color.green() + 4 * 255) / 5,
                                         (color.blue() + 4 * 255) / 5));
    pd.setColor(QPalette::WindowText, color.darker(150));
    Display->setPalette(pd);
    Reixa->SetColor(TColor(color.red() | (color.green() << 8) | (color.blue() << 16)));
    Reixa->Invalidate();
}

// --- Commands --------------------------------------------------------------------------------------

void TVQTPV::ClickBoto2Lin(int parBoto)
{
    if (fSemaforProcessant || parBoto < 0 || parBoto > 4)
        return;
    fSemaforProcessant = true;
    auto fi = qScopeGuard([this] { fSemaforProcessant = false; });
    if (parBoto > 0 && Reixa->MostrantInplaceEdit() && !Reixa->AmagaEditor(true))
        return;
    tVQTPC_Dades& m = *fDades;
    using tpvtext::Pendents, tpvtext::Reimprimir, tpvtext::Cobrar, tpvtext::VendaMostradorOn,
        tpvtext::VendaMostradorOff, tpvtext::Invitar, tpvtext::DesInvitar, tpvtext::CursorPlats, tpvtext::CanviPlat,
        tpvtext::PreusAmbIva, tpvtext::PreusSenseIva, tpvtext::CanviTaula, tpvtext::MovimentsCaixa,
        tpvtext::DividirCompte, tpvtext::Client, tpvtext::TipusDocument, tpvtext::Habitacio, tpvtext::Idioma,
        tpvtext::DescompteGeneral, tpvtext::Bascula;
    switch (fTextBotons[size_t(parBoto)]) {
    case Pendents:
        PendentsClick();
        break;
    case Reimprimir: {
        tZ72Opcions o;
        MostraFinestraModalAmbOpcions<TVQCOTIF>(OperacioTPV, o);
        break;
    }
    case Cobrar:
        CobraDesDeBarra();
        break;
    case tpvtext::AnarALinies:
        AnarALinies();
        break;
    case tpvtext::EstilPeu:
        EstilPeu(m.EstilPeu == epPeuGran ? epPeuNormal : epPeuGran);
        break;
    case VendaMostradorOn:
    case VendaMostradorOff:
        m.VendaMostrador = !m.VendaMostrador;
        CanviaColors();
        PosaPosicio(fPosicioTPV);
        break;
    case Invitar:
    case DesInvitar:
        m.FerInvitacio(fTextBotons[size_t(parBoto)] == Invitar, Reixa->Row());
        m.PeuCalculaTotals();
        m.PeuPosaTotals();
        MostraDisplay();
        PosaPosicio(fPosicioTPV);
        break;
    case CursorPlats:
        m.CanviarPosicioCursorPrimersSegons();
        PosaPosicio(fPosicioTPV);
        break;
    case CanviPlat:
        m.CanviarPlatPrimersSegons();
        PosaPosicio(fPosicioTPV);
        break;
    case PreusAmbIva:
    case PreusSenseIva:
        m.ClickBotoIVAInclos();
        m.BuidaBufferEAN();
        PosaPosicio(fPosicioTPV);
        break;
    case CanviTaula:
        EditNumeroTaula->setEnabled(true);
        EditNumeroTaula->setFocus();
        break;
    case MovimentsCaixa:
        MostraMovimentsCaixa();
        PosaPosicio(fPosicioTPV);
        break;
    case DividirCompte: {
        // The split works on posted invoices: the document is billed first, then reloaded by
        // its number once the split window closes (it may have been paid or emptied there).
        if (!ComprovaDocumentLliure()) {
            PosaPosicio(epBotons);
            BotoINT->setFocus();
            break;
        }
        if (fDades->EstatDocument() < etFacturat && !FerGravaDocument(etFacturat))
            break;
        const int numCap = fDades->DocumentAparcat.Capcalera.V_NUM_CAP;
        tZ72Opcions opcions;
        opcions.fPosaValorOpcio(QStringLiteral("Dades"), QVariant::fromValue(static_cast<void*>(fDades.get())));
        MostraFinestraModalAmbOpcions<TVQTPDFF>(0, opcions);
        AlliberaBloqueigDocument();
        if (numCap != 0 && FerCarregaDocumentSegonsID(numCap)) {
            PosaPosicio(epBotons);
            BotoINT->setFocus();
        } else {
            PosaTotEnBlancIEnfocaCapcalera();
        }
        break;
    }
    case Client:
        ObreFinestraClient();
        break;
    case TipusDocument:
        ObreDialegTipusDocument();
        break;
    case Habitacio:
        CarregaAHabitacioHotel();
        break;
    case Idioma:
        CanviaIdiomaDocument();
        break;
    case DescompteGeneral:
        DescompteGeneralClick();
        break;
    case Bascula: {
        // The weight read is typed into the quantity cell of the current row.
        const int fila = Reixa->Row();
        tZ72Bascula::LecturaPesABascula(Reixa->Cells(m.kColTPVDescripcio, fila).trimmed(),
                                        TextAMoneda(Reixa->Cells(m.kColTPVPreu, fila)));
        break;
    }
    default:
        break;
    }
}

void TVQTPV::PendentsClick()
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("VenedorCambrerActiu"), EditNumeroCambreroVenedor->text().trimmed());
    o.fPosaValorOpcio(QStringLiteral("CambrerPotRectificarDocumentAltresCambrers"), QStringLiteral("S"));
    if (MostraFinestraModalAmbOpcions<TVQTPV6F>(OperacioTPV, o) != 1)
        return;
    const int numCap = o.fBuscaValorOpcio(QStringLiteral("NumCapRetorn")).toInt();
    if (numCap <= 0)
        return;
    PosaTotEnBlanc();
    if (FerCarregaDocumentSegonsTaula(tTPCF_Igual_SegonsNumeroAparcat, 0, numCap)) {
        PosaPosicio(epBotons);
        BotoINT->setFocus();
    } else {
        PosaTotEnBlancIEnfocaCapcalera();
    }
}

void TVQTPV::BotoFINClick()
{
    if (fSemaforTractantFIN)
        return;
    fSemaforTractantFIN = true;
    auto fi = qScopeGuard([this] { fSemaforTractantFIN = false; });
    tVQTPC_Dades& m = *fDades;
    if (fPosicioTPV == epNumeroTaula) {
        if (FerCarregaDocumentSegonsTaula(tTPCF_Ultim, 0, 0)) {
            PosaPosicio(epBotons);
            BotoINT->setFocus();
        }
        return;
    }
    if (EsPosicioReixa(fPosicioTPV) && !m.VendaMostrador) {
        // Park.
        if (Reixa->MostrantInplaceEdit())
            Reixa->AmagaEditor(false);
        if (!ComprovaDocumentLliure())
            return;
        const tEstatDocumentTPV estat = m.EstatDocument() <= etReserva ? etOcupat : m.EstatDocument();
        if (!FerGravaDocument(estat))
            return;
        AlliberaBloqueigDocument();
        m.SerFEstat(eTPC_Carregat);
        PosaPosicio(epBotons);
        BotoINT->setFocus();
        m.PintarDisplay(tmTotal, -1, Money());
        MostraDisplay();
        return;
    }
    if (fPosicioTPV == epBotons || EsPosicioReixa(fPosicioTPV)) {
        if (m.EstatDocument() == etCobrat)
            return;
        if (m.DadesEmpresa.TipusOperacio == etdTPV_Factura && !m.VendaMostrador) {
            // An invoice is billed: printed without payments, collected later.
            if (!ComprovaDocumentLliure())
                return;
            if (!HooksVendaTPV().PassaAFacturat) {
                NoDisponible(Tx(51213, "la facturación de mesas"));
                return;
            }
            QString error;
            if (!HooksVendaTPV().PassaAFacturat(m, EditNumeroTaula->text().toInt(), EditPersones->text().toInt(), error)) {
                MostraMissatge(error, mtError, 4, 0, windowTitle(), bdAceptar);
                return;
            }
            CanviaColors();
            PosaPosicio(epBotons);
            BotoINT->setFocus();
            m.ImprimirFactura(Money(), Money(), QString(), QString());
            AlliberaBloqueigDocument();
            return;
        }
        if (m.DadesEmpresa.TipusOperacio == etdTPV_Albara) {
            EntregaAlbara();
            return;
        }
        Cobra();
    }
}

bool TVQTPV::Cobra()
{
    tVQTPC_Dades& m = *fDades;
    if (m.EstatDocument() == etCobrat || !ComprovaDocumentLliure())
        return false;
    if (!HooksVendaTPV().PassaACobrat) {
        // Nothing is charged that could not be posted.
        NoDisponible(Tx(55464, "el cobro de documentos"));
        return false;
    }
    if (m.fEstat() != eTPC_Carregat || m.DocumentAparcat.Capcalera.V_NUM_CAP == 0) {
        if (!FerGravaDocument(m.EstatDocument() <= etReserva ? etOcupat : m.EstatDocument()))
            return false;
    }
    TVQTPVCobrament::Model = fDades.get();
    TVQTPVCobrament::Taula = EditNumeroTaula->text().trimmed().toInt();
    TVQTPVCobrament::Persones = EditPersones->text().trimmed().toInt();
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("COBRADO"), QVariant::fromValue(Money()));
    o.fPosaValorOpcio(QStringLiteral("CAMBIO"), QVariant::fromValue(Money()));
    o.fPosaValorOpcio(QStringLiteral("DIVISA"), QString());
    o.fPosaValorOpcio(QStringLiteral("NOMBRE_DIVISA"), QString());
    const int r = MostraFinestraModalAmbOpcions<TVQTPVCobrament>(OperacioCobramentTPV, o);
    if (r != 1 && r != 13)
        return false;
    AlliberaBloqueigDocument();
    if (r == 1) {
        const Money cobrat = VariantAMoneda(o.fBuscaValorOpcio(QStringLiteral("COBRADO")));
        const Money canvi = VariantAMoneda(o.fBuscaValorOpcio(QStringLiteral("CAMBIO")));
        const QString divisa = o.fBuscaValorOpcio(QStringLiteral("DIVISA")).toString();
        const QString nom = o.fBuscaValorOpcio(QStringLiteral("NOMBRE_DIVISA")).toString();
        if (m.DadesEmpresa.TipusOperacio == etdTPV_Ticket)
            m.ImprimirTicket(cobrat, canvi, divisa, nom);
        else
            m.ImprimirFactura(cobrat, canvi, divisa, nom);
    }
    m.DocumentAparcat.Capcalera.V_ESTADO = etCobrat;
    if (m.DocumentAparcat.Capcalera.V_MESA == 0) {
        PosaTotEnBlancIEnfocaCapcalera();
    } else {
        CanviaColors();
        PosaPosicio(epBotons);
        BotoINT->setFocus();
    }
    return true;
}

void TVQTPV::CobraDesDeBarra()
{
    if (fDades->EstatDocument() == etCobrat)
        return;
    Cobra();
}

bool TVQTPV::ObreDialegTipusDocument()
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("CaptionVentana"), windowTitle());
    TVQTPV2F::Model = fDades.get();
    const int r = MostraTractamentAmbOpcions(ClasseTractament<TVQTPV2F>(), OperacioTPV, 7272, o);
    TVQTPV2F::Model = nullptr;
    if (r != 1)
        return false;
    PosaNomDocument();
    EditSerieFactura->setText(fDades->DadesEmpresa.SerieFactura);
    CanviaColors();
    PosaPosicio(fPosicioTPV);
    return true;
}

int TVQTPV::ObreFinestraClient()
{
    tVQTPC_Dades& m = *fDades;
    if (!ComprovaDocumentLliure())
        return 0;
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("NumeroCambrerVenedor"), EditNumeroCambreroVenedor->text().trimmed());
    TVQTPV3F::Model = fDades.get();
    TVQTPV3F::OnPosaNomDocument = [this] { PosaNomDocument(); };
    TVQTPV3F::OnGravaDocument = [this](tEstatDocumentTPV e) { return FerGravaDocument(e); };
    const int clientAbans = EditNumeroClient->text().trimmed().toInt();
    // Under the sale window's own operation: the rights tree declares no operation of its own for it.
    const int r = MostraFinestraModalAmbOpcions<TVQTPV3F>(OperacioTPV, o);
    TVQTPV3F::Model = nullptr;
    TVQTPV3F::OnPosaNomDocument = nullptr;
    TVQTPV3F::OnGravaDocument = nullptr;
    if (r == 1 || r == 4) {
        EditNumeroCambreroVenedor->setText(QString::number(m.pVenedorCambrerDocument));
        QString serie;
        if (m.DadesEmpresa.TipusOperacio == etdTPV_Factura)
            serie = m.DadesEmpresa.SerieFactura;
        else if (m.DadesEmpresa.TipusOperacio == etdTPV_Ticket && ValorINIText(QStringLiteral("I_FACT_TIC")) == QLatin1String("I"))
            serie = ValorINIText(QStringLiteral("I_SER_FACT"));
        EditSerieFactura->setText(serie);
        m.DadesEmpresa.SerieFactura = serie;
        m.DocumentAparcat.Capcalera.V_SER_FAC = serie;
        MostraDadesClient();
        EditNumeroClient->setText(QString::number(m.DadesEmpresa.Numero));
        if (m.DadesEmpresa.Numero != clientAbans && m.SincronitzaKDCLI(m.DadesEmpresa.Numero))
            m.DadesEmpresa.Persona = m.CacheCLI.fBuscaValorOpcio(QStringLiteral("C_PERSONA")).toString().trimmed();
        if (r == 4) {
            m.RecalculaDocument();
            m.PeuCalculaTotals();
            m.PeuPosaTotals();
        }
        CanviaColors();
    }
    PosaPosicio(epBotons);
    m.PintarDisplay(tmTotal, -1, Money());
    MostraDisplay();
    AlliberaBloqueigDocument();
    return r;
}

void TVQTPV::CarregaAHabitacioHotel()
{
    tVQTPC_Dades& m = *fDades;
    bool recalcular = false;
    QString nom = m.DadesEmpresa.Empresa;
    Money dto = m.DadesEmpresa.Dto;
    if (!m.TraspassaCarrecMarpulMuskeloSiCal(recalcular, nom, dto, false, false))
        return;
    // The document is now the guest's: no customer of ours, the name and discount the hotel gave.
    tVQTPC_DadesEmp& d = m.DadesEmpresa;
    d.Numero = 0;
    d.Empresa = nom;
    d.Persona.clear();
    d.Domicili.clear();
    d.Localitat.clear();
    d.NIF.clear();
    d.Dto = dto;
    d.PP = Money();
    d.Remesa = 0;
    d.FormaPago.clear();
    EditNumeroClient->clear();
    if (recalcular)
        m.RecalculaDocument();
    if (d.TipusOperacio != etdTPV_Albara) {
        const tTipusDocumentTPV abans = d.TipusOperacio;
        d.TipusOperacio = etdTPV_Albara;
        d.SerieFactura.clear();
        EditSerieFactura->clear();
        m.RecalculaSegonsCanviTipusDocument(abans);
        if (fPosicioTPV == epBotons && m.DocumentAparcat.Capcalera.V_NUM_CAP != 0 && ComprovaDocumentLliure()) {
            FerGravaDocument(m.EstatDocument());
            BotoINT->setFocus();
        }
    }
    PosaNomDocument();
    MostraDadesClient();
    m.PeuCalculaTotals();
    m.PeuPosaTotals();
    MostraDisplay();
    PosaPosicio(fPosicioTPV);
}

void TVQTPV::EntregaAlbara()
{
    tVQTPC_Dades& m = *fDades;
    if (m.DadesEmpresa.Numero == 0 && m.pCliHot == 0) {
        Missatge(51013, QStringLiteral("Un albarán necesita un cliente."), {}, mtWarning, 4);
        PosaPosicio(epBotons);
        BotoINT->setFocus();
        return;
    }
    if (!ComprovaDocumentLliure())
        return;
    const bool restaurant = tVQTPC_Dades::EstatVolnikQuelm() == eQuelm;
    if (m.EstatDocument() < etFacturat) {
        if (!HooksVendaTPV().PassaAlbaraAEntregat) {
            NoDisponible(Tx(51214, "los albaranes del TPV"));
            return;
        }
        TreuFilesBuidesFinals();
        m.PeuCalculaTotals();
        QString error;
        if (!HooksVendaTPV().PassaAlbaraAEntregat(m, EditNumeroTaula->text().trimmed().toInt(),
                                                  EditPersones->text().trimmed().toInt(), error)) {
            MostraMissatge(error, mtError, 4, 0, windowTitle(), bdAceptar);
            return;
        }
        tVQTPC_B::RefrescaStatusTaulaAPlanell(m.DocumentAparcat.Capcalera.V_MESA);
    }
    m.ImprimirAlbara();
    if (restaurant && m.pCliHot != 0 && m.DadesEmpresa.Numero == 0) {
        bool recalcular = false;
        QString nom = m.DocumentAparcat.Capcalera.V_NOMBRE;
        Money dto = m.DocumentAparcat.Capcalera.V_DTO_GRAL;
        m.TraspassaCarrecMarpulMuskeloSiCal(recalcular, nom, dto, true, true);
    }
    const tVQTPC_B_DadesTPV c = m.DocumentAparcat.Capcalera;
    if (!restaurant) {
        try {
            tVQTPC_B::EsborraDocument(c.V_NUM_CAP, c.V_NUM_DOC, c.V_MESA);
        } catch (const Exception& e) {
            MostraMissatge(e.message(), mtError, 4, 0, windowTitle(), bdAceptar);
        }
    }
    AlliberaBloqueigDocument();
    if (restaurant && EditNumeroTaula->text().trimmed().toInt() > 0) {
        CanviaColors();
        PosaPosicio(epBotons);
        BotoINT->setFocus();
    } else {
        PosaTotEnBlancIEnfocaCapcalera();
    }
}

void TVQTPV::BuscaArticleNoValid()
{
    const int col = fValidacioArticleCol, fila = fValidacioArticleFil;
    fValidacioArticleCol = fValidacioArticleFil = -1;
    if (col < 0 || Reixa->Col() != col || Reixa->Row() != fila || !Reixa->MostrantInplaceEdit())
        return;
    tZ72DadesDeThread* th = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    if (tVQTPC_Dades::EstatVolnikQuelm() == eQuelm) {
        if (ExecutaBuscaF3(10135, 0) == BuscaF3Triat && Reixa->MostrantInplaceEdit())
            Reixa->AutoIncrementa(true);
        return;
    }
    // A scanned bar code (8 or 13 digits with a right check digit) is not searched: it is reported.
    const QString text = Reixa->ValorInplaceEdit().trimmed();
    if ((text.size() == 8 || text.size() == 13) && CompletaDigitControlEAN(text.left(text.size() - 1) + u'*') == text) {
        QString referencia;
        tZ72Opcions trobat;
        if (th)
            BuscaArticlePerCodi(text, QVariant(), referencia, trobat, th);
        if (!trobat.fBuscaValorOpcio(QStringLiteral("A_CODIGO")).toString().trimmed().isEmpty()) {
            Reixa->AutoIncrementa(true);
            return;
        }
        QApplication::beep();
        TVQTPC_ArticleInexistentF::MostraAvisArticleInexistent(fDades->BufferEAN.isEmpty() ? text : fDades->BufferEAN);
        return;
    }
    if (th && ExecutaBuscaF3(th->QuinaTaulaEs(QStringLiteral("KDART")), 0) == BuscaF3Triat && Reixa->MostrantInplaceEdit())
        Reixa->AutoIncrementa(true);
}

void TVQTPV::BuscaArticleF3()
{
    tZ72DadesDeThread* th = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    if (!th)
        return;
    if (!Reixa->MostrantInplaceEdit())
        Reixa->EntraACellActual();
    const int codi = tVQTPC_Dades::EstatVolnikQuelm() == eQuelm ? 10135 : th->QuinaTaulaEs(QStringLiteral("KDART"));
    if (ExecutaBuscaF3(codi, 0) != BuscaF3Triat || !Reixa->MostrantInplaceEdit())
        return;
    // The code picked is validated as if typed and confirmed with Enter.
    Reixa->AutoIncrementa(true);
}

void TVQTPV::MostraDadesClient()
{
    const tVQTPC_DadesEmp& d = fDades->DadesEmpresa;
    QStringList linies;
    if (d.Numero != 0)
        linies << QString::number(d.Numero) + QStringLiteral(" - ") + d.Empresa.trimmed();
    else if (!d.Empresa.trimmed().isEmpty())
        linies << d.Empresa.trimmed();
    for (const QString& t : {d.Domicili, d.Localitat, d.NIF})
        if (!t.trimmed().isEmpty())
            linies << t.trimmed();
    if (!fDades->pHabitacio.trimmed().isEmpty())
        linies << Tx(51064, "Habitación") + QStringLiteral(" ") + fDades->pHabitacio.trimmed();
    PanelClient->setText(linies.join(QLatin1Char('\n')));
}

void TVQTPV::BotoINTClick()
{
    if (fPosicioTPV == epBotons || fPosicioTPV == epNumeroTaula)
        PosaTotEnBlancIEnfocaCapcalera();
}

void TVQTPV::BotoINIClick()
{
    tVQTPC_Dades& m = *fDades;
    switch (fPosicioTPV) {
    case epNumeroTaula:
        if (m.fEstat() == eTPC_Buit) {
            if (FerCarregaDocumentSegonsTaula(tTPCF_Primer, 0, 0)) {
                PosaPosicio(epBotons);
                BotoINT->setFocus();
            }
        }
        break;
    case epBotons:
        if (ComprovaDocumentLliure())
            AnarALinies();
        break;
    default:
        if (m.fEstat() != eTPC_Buit && !Reixa->EstaReixaBuida() &&
            Missatge(55502, QStringLiteral("Se perderán los cambios. ¿Continuar?"), {}, mtConfirmation, 3) != 6)
            return;
        PosaTotEnBlancIEnfocaCapcalera();
        break;
    }
}

void TVQTPV::BotoSUPClick()
{
    tVQTPC_Dades& m = *fDades;
    if (fPosicioTPV != epBotons)
        return;
    const tEstatDocumentTPV estat = m.EstatDocument();
    if (estat != etCobrat && !ComprovaDocumentLliure())
        return;
    if (estat == etFacturat) {
        AlliberaBloqueigDocument();
        PosaPosicio(epBotons);
        return;
    }
    const bool pregunta = !Reixa->EstaReixaBuida() && estat != etCobrat;
    if (pregunta && Missatge(51010, QStringLiteral("¿Borrar el documento de la mesa?"), {}, mtWarning, 3) != 6)
        return;
    if (estat == etOcupat && tVQElaboracio::Actiu()) {
        Reixa->SetRowCount(1);
        for (int c = 0; c < Reixa->ColCount(); ++c)
            Reixa->SetCells(c, 0, QString());
        tVQElaboracio::ProcessaElaboracions(m);
    }
    const tVQTPC_B_DadesTPV c = m.DocumentAparcat.Capcalera;
    try {
        // A delivered note of a hotel guest becomes the hotel's consumption once the table is freed.
        if (estat == etCobrat && c.V_TIP_DOC == etdTPV_Albara && c.V_CLI_HOT != 0 && c.V_NUM_DOC != 0)
            tVQTPC_B::PassaAlbaraAConsum(c.V_NUM_DOC);
        tVQTPC_B::EsborraDocument(c.V_NUM_CAP, c.V_NUM_DOC, c.V_MESA);
    } catch (const Exception& e) {
        MostraMissatge(e.message(), mtError, 4, 0, windowTitle(), bdAceptar);
        return;
    }
    tVQTPC_B::RefrescaStatusTaulaAPlanell(c.V_MESA);
    PosaTotEnBlancIEnfocaCapcalera();
}

void TVQTPV::BotoINSClick()
{
    if (fPosicioTPV == epReixaCodi && !Reixa->Seleccionant())
        PegaLinies();
    else if (fPosicioTPV == epBotons || EsPosicioReixa(fPosicioTPV))
        CopiaLinies();
}

void TVQTPV::BotoF4Click()
{
    if (fPosicioTPV == epBotons)
        ImprimeixDocumentAparcat();
    else if (OnMostraInformesTPV)
        OnMostraInformesTPV();
    else
        NoDisponible(Tx(51217, "los informes del TPV"));
}

tVQDocumentPreCompte TVQTPV::DocumentPreCompte() const
{
    const tVQTPC_Dades& m = *fDades;
    tVQDocumentPreCompte d;
    d.Tipus = m.DadesEmpresa.TipusOperacio;
    d.NumCap = m.DocumentAparcat.Capcalera.V_NUM_CAP;
    d.Client = m.DadesEmpresa.Numero;
    d.Cambrer = EditNumeroCambreroVenedor->text();
    d.NomClient = m.DadesEmpresa.Empresa;
    d.SerieFactura = m.DadesEmpresa.SerieFactura;
    d.NomDocument = NomTipusDocument->text();
    d.IdiomaClient = m.CacheCLI.fBuscaValorOpcio(QStringLiteral("C_IDIOMA")).toInt();
    const tEstatDocumentTPV estat = m.fEstat() == eTPC_Buit ? etLliure : m.EstatDocument();
    const QColor color = kColorEstat[estat];
    d.Color = TColor(color.red() | (color.green() << 8) | (color.blue() << 16));
    d.Caption = windowTitle();
    return d;
}

void TVQTPV::ImprimeixDocumentAparcat()
{
    if (fDades->fEstat() == eTPC_Buit || fDades->DocumentAparcat.Capcalera.V_NUM_CAP <= 0)
        return;
    if (!ComprovaDretOperacio(OperacioTPV))
        return;
    try {
        const tZ72Opcions o = OpcionsDocumentAparcat(GLOB().ThreadPrincipal.get(), DocumentPreCompte());
        MostraPreCompteTPV(o, property("HelpContext").toInt());
    } catch (const Exception& e) {
        MostraMissatge(e.message(), mtError, 4, 0, windowTitle(), bdAceptar);
    }
}

void TVQTPV::CopiaLinies()
{
    int primera = -1, ultima = -1;
    if (Reixa->Seleccionant() && Reixa->NumFilesSeleccionades() > 0) {
        for (int r = 0; r < Reixa->RowCount(); ++r)
            if (Reixa->EstaFilaSeleccionada(r)) {
                if (primera < 0)
                    primera = r;
                ultima = r;
            }
    }
    const QList<int> files = FilesACopiarTPV(*fDades, primera, ultima);
    PosaLiniesAlPortapapers(LiniesDeFiles(*fReixaModel, files));
    RefrescaBotonsSegonsPosicio();
}

void TVQTPV::PegaLinies()
{
    const QByteArray dades = DadesPortapapersTPV();
    if (dades.isEmpty())
        return;
    QString error;
    const std::optional<QList<QStringList>> linies = LlegeixLiniesTPV(dades, &error);
    if (!linies) {
        Missatge(51218, QStringLiteral("El portapapeles no contiene líneas válidas (%1)."), {error}, mtWarning, 4);
        return;
    }
    if (Reixa->MostrantInplaceEdit())
        Reixa->AmagaEditor(true);
    int fila = Reixa->Row();
    if (fila < 0)
        fila = 0;
    const bool repetits = ValorINIText(QStringLiteral("I_PRG_CANT")) == QLatin1String("S");
    if (fDades->fEstat() == eTPC_Buit)
        fDades->SerFEstat(eTPC_Alta);
    const QList<bool> fets = PegaLiniesTPV(*fDades, *linies, fila, repetits);
    QStringList fora;
    for (int i = 0; i < fets.size(); ++i)
        if (!fets.at(i))
            fora << linies->at(i).value(0) + QStringLiteral(" ") + linies->at(i).value(1).trimmed();
    if (fDades->fEstat() == eTPC_Carregat)
        fDades->SerFEstat(eTPC_Rectificat);
    MostraDisplay();
    if (!fora.isEmpty())
        Missatge(51219, QStringLiteral("Líneas no pegadas:\n%1"), {fora.join(QStringLiteral("\n"))}, mtWarning, 4);
}

// --- Openers ---------------------------------------------------------------------------------------

void TVQTPV::MostraTPV(const QString& parTaula)
{
    const bool existia = VQTPV != nullptr;
    ObreFinestraMDI(VQTPV, OperacioTPV);
    if (existia && VQTPV && !parTaula.trimmed().isEmpty() && VQTPV->fPosicioTPV == epNumeroTaula) {
        VQTPV->EditNumeroTaula->setText(parTaula.trimmed());
        VQTPV->ValidaTaula(parTaula.trimmed());
    }
}

bool UsuariTPVTactil()
{
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return false;
    const QString tipus = GLOB().ThreadPrincipal->ValorUSU(QStringLiteral("U_TIPTPV")).toString().trimmed().toUpper();
    return tipus == QLatin1String("T") || tipus == QLatin1String("H") || tipus == QLatin1String("V");
}

void MostraFinestraTPVSegonsUsuari()
{
    if (!UsuariTPVTactil()) {
        TVQTPV::MostraTPV();
        return;
    }
    if (OnMostraTPVTactil) {
        OnMostraTPVTactil();
        return;
    }
    MostraMissatge(Tx(51199, "No disponible todavía: %1").arg(Tx(51220, "el TPV táctil")), mtInformation, 4, 0,
                   QStringLiteral("TPV"), bdAceptar);
}
