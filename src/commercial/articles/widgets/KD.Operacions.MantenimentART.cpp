#include "KD.Operacions.MantenimentART.h"

#include "KD.Operacions.MantenimentARTBasic.h"
#include "KD.Operacions.MantenimentART_B.h"
#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.TipusDada.h"

#include <QSplitter>
#include <QVBoxLayout>

TKDARMF* KDARMF = nullptr;

namespace {

// Brown, the colour of the article windows and tools.
constexpr TColor kColorMarcs = 16512;
constexpr int kTextTitol = 21016;

QString Text(int parId, const char* parDefecte) { return TextIdiomaOReserva(parId, QString::fromUtf8(parDefecte)); }

}  // namespace

TKDARMF::TKDARMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72MANTRF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDARMF"));
    ColorMarcs = kColorMarcs;
    PosaTag(this, kTextTitol);
    PosaTag(TitolFitxer, kTextTitol);
    // This program has no product window of its own yet: the window makes its back end.
    SetBackEnd(new tKDARMF_B(this));
    CreaPaginaPrincipal();
    CreaPaginaOpcions();
    CreaPaginesResumOperacions();
    MuntaPecesArticle(*this);
}

TKDARMF::~TKDARMF() = default;

tKDARMF_B* TKDARMF::DadesArticle() const
{
    return static_cast<tKDARMF_B*>(BackEnd());
}

QString TKDARMF::CodiArticle() const
{
    if (!DadesArticle() || (fEstat != etMostra && fEstat != etModificant))
        return QString();
    return DadesArticle()->CodiActual();
}

void TKDARMF::SetKDPosicio(tKDARTPosicio parPosicio)
{
    fKDPosicio = parPosicio;
}

void TKDARMF::AfegeixPeca(std::unique_ptr<tKDARMFPeca> parPeca)
{
    if (parPeca)
        fPeces.push_back(std::move(parPeca));
}

template <typename F>
bool TKDARMF::PerCadaPeca(F&& parFuncio)
{
    for (auto& p : fPeces)
        if (parFuncio(*p))
            return true;
    return false;
}

void TKDARMF::PosaCosPagina(QWidget* parPagina, QWidget* parContingut)
{
    QWidget* cos = parPagina == HojaResumen ? CosResum : parPagina == HojaOperaciones ? CosOperacions : nullptr;
    if (!cos || !parContingut)
        return;
    auto* capa = static_cast<QVBoxLayout*>(cos->layout());
    while (QLayoutItem* item = capa->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    parContingut->setParent(cos);
    capa->addWidget(parContingut);
}

void TKDARMF::RefrescaBotonera()
{
    tModificacionsAFerAControls modificacions;
    PreparaModificacions(modificacions);
    AplicaModificacions(modificacions);
}

void TKDARMF::CreaPaginaPrincipal()
{
}

void TKDARMF::CreaPaginaOpcions()
{
    HojaOpciones = new QWidget;
    HojaOpciones->setObjectName(QStringLiteral("HojaOpciones"));
    HojaOpciones->setAutoFillBackground(true);
    PageControl->insertTab(1, HojaOpciones, Text(33036, "Opciones"));
    auto* capa = new QVBoxLayout(HojaOpciones);
    CodiDescripcioArticle = new tZ72Descripcio(HojaOpciones);
    CodiDescripcioArticle->setObjectName(QStringLiteral("CodiDescripcioArticle"));
    CodiDescripcioArticle->setFixedHeight(22);
    capa->addWidget(CodiDescripcioArticle);
    PanellOpcions = new QWidget(HojaOpciones);
    PanellOpcions->setObjectName(QStringLiteral("PanellOpcions"));
    capa->addWidget(PanellOpcions, 1);
    auto* capaPanell = new QVBoxLayout(PanellOpcions);
    capaPanell->setContentsMargins(0, 0, 0, 0);
    SplitterVertical = new QSplitter(Qt::Horizontal, PanellOpcions);
    SplitterVertical->setObjectName(QStringLiteral("SplitterVertical"));
    capaPanell->addWidget(SplitterVertical);
    PanellEsquerra = new QSplitter(Qt::Vertical, SplitterVertical);
    PanellEsquerra->setObjectName(QStringLiteral("PanellEsquerra"));
    PanellDret = new QSplitter(Qt::Vertical, SplitterVertical);
    PanellDret->setObjectName(QStringLiteral("PanellDret"));
    auto panell = [](QSplitter* parPare, const char* parNom) {
        auto* p = new QWidget(parPare);
        p->setObjectName(QString::fromLatin1(parNom));
        return p;
    };
    PanellEsquerraSuperior = panell(PanellEsquerra, "PanellEsquerraSuperior");
    PanellEsquerraInferior = panell(PanellEsquerra, "PanellEsquerraInferior");
    PanellDretSuperiorSuperior = panell(PanellDret, "PanellDretSuperiorSuperior");
    PanellDretSuperiorInferior = panell(PanellDret, "PanellDretSuperiorInferior");
    PanellDretInferior = panell(PanellDret, "PanellDretInferior");
    auto reixa = [this](QWidget* parPare, tZ72Label*& parLabel, tZ72StringGrid*& parReixa, const char* parNom, int parColumnes) {
        parLabel = new tZ72Label(parPare);
        parLabel->setObjectName(QStringLiteral("L") + QString::fromLatin1(parNom));
        parReixa = new tZ72StringGrid(parPare);
        parReixa->setObjectName(QString::fromLatin1(parNom));
        parReixa->SetColCount(parColumnes);
        parReixa->SetColor(ColorMarcs);
    };
    reixa(PanellEsquerraSuperior, LReixaPreusEspecials, ReixaPreusEspecials, "ReixaPreusEspecials", 6);
    reixa(PanellEsquerraInferior, LReixaTallesColors, ReixaTallesColors, "ReixaTallesColors", 13);
    reixa(PanellDretSuperiorSuperior, LReixaBarems, ReixaBarems, "ReixaBarems", 4);
    reixa(PanellDretSuperiorInferior, LReixaPartides, ReixaPartides, "ReixaPartides", 4);
    reixa(PanellDretSuperiorInferior, LReixaNumerosFabricacio, ReixaNumerosFabricacio, "ReixaNumerosFabricacio", 1);
    reixa(PanellDretSuperiorInferior, LReixaCodisAddicionals, ReixaCodisAddicionals, "ReixaCodisAddicionals", 1);
    reixa(PanellDretSuperiorInferior, LReixaSeccionsAddicionals, ReixaSeccionsAddicionals, "ReixaSeccionsAddicionals", 1);
    reixa(PanellDretInferior, LReixaMultimagatzem, ReixaMultimagatzem, "ReixaMultimagatzem", 4);
    TexteTalles = new tZ72Label(PanellEsquerraInferior);
    TexteTalles->setObjectName(QStringLiteral("TexteTalles"));
    TexteColors = new tZ72Label(PanellEsquerraInferior);
    TexteColors->setObjectName(QStringLiteral("TexteColors"));
    TipusDades = new tZ72RadioGroup(PanellEsquerraInferior);
    TipusDades->setObjectName(QStringLiteral("TipusDades"));
}

void TKDARMF::CreaPaginesResumOperacions()
{
    auto pagina = [this](QWidget*& parPagina, tZ72Descripcio*& parCap, QWidget*& parCos, const char* parNom, int parIndex,
                         const QString& parTitol) {
        parPagina = new QWidget;
        parPagina->setObjectName(QString::fromLatin1(parNom));
        parPagina->setAutoFillBackground(true);
        PageControl->insertTab(parIndex, parPagina, parTitol);
        auto* capa = new QVBoxLayout(parPagina);
        parCap = new tZ72Descripcio(parPagina);
        parCap->setObjectName(QString::fromLatin1(parNom) + QStringLiteral("Desc"));
        parCap->setFixedHeight(22);
        capa->addWidget(parCap);
        parCos = new QWidget(parPagina);
        auto* capaCos = new QVBoxLayout(parCos);
        capaCos->setContentsMargins(0, 0, 0, 0);
        capa->addWidget(parCos, 1);
    };
    pagina(HojaResumen, HojaResumenDesc, CosResum, "HojaResumen", 2, Text(33037, "Resumen"));
    pagina(HojaOperaciones, HojaOperacionesDesc, CosOperacions, "HojaOperaciones", 3, Text(33038, "Detalle"));
    BotoAnyAnterior = new tZ72SpeedButton(HojaOperaciones);
    BotoAnyAnterior->setObjectName(QStringLiteral("BotoAnyAnterior"));
    BotoAnyAnterior->setText(QStringLiteral("-"));
    BotoAnyAnterior->hide();
    BotoAnySeguent = new tZ72SpeedButton(HojaOperaciones);
    BotoAnySeguent->setObjectName(QStringLiteral("BotoAnySeguent"));
    BotoAnySeguent->setText(QStringLiteral("+"));
    BotoAnySeguent->hide();
}

void TKDARMF::FormCreate()
{
    TZ72MANTRF::FormCreate();
}

void TKDARMF::CarregaIdioma()
{
    TZ72MANTRF::CarregaIdioma();
    setWindowTitle(Text(kTextTitol, "Fichero de Artículos"));
    PerCadaPeca([](tKDARMFPeca& p) { p.CarregaIdioma(); return false; });
}

void TKDARMF::ColocaControls()
{
    TZ72MANTRF::ColocaControls();
}

void TKDARMF::ObraTaules()
{
    TZ72MANTRF::ObraTaules();
    PerCadaPeca([](tKDARMFPeca& p) { p.ObraTaules(); return false; });
}

void TKDARMF::TancaTaules()
{
    PerCadaPeca([](tKDARMFPeca& p) { p.TancaTaules(); return false; });
    TZ72MANTRF::TancaTaules();
}

void TKDARMF::PosaTotEnBlanc()
{
    TZ72MANTRF::PosaTotEnBlanc();
    PerCadaPeca([](tKDARMFPeca& p) { p.PosaTotEnBlanc(); return false; });
    emit ArticleCanviat(QString());
}

void TKDARMF::NotificacioLecturaRegistre()
{
    TZ72MANTRF::NotificacioLecturaRegistre();
    PerCadaPeca([](tKDARMFPeca& p) { p.LecturaRegistre(); return false; });
    emit ArticleCanviat(CodiArticle());
}

void TKDARMF::PreparaModificacions(tModificacionsAFerAControls& parModificacions)
{
    TZ72MANTRF::PreparaModificacions(parModificacions);
    PerCadaPeca([&](tKDARMFPeca& p) { p.PreparaModificacions(parModificacions); return false; });
}

void TKDARMF::AplicaModificacions(const tModificacionsAFerAControls& parModificacions)
{
    TZ72MANTRF::AplicaModificacions(parModificacions);
    PerCadaPeca([&](tKDARMFPeca& p) { p.AplicaModificacions(parModificacions); return false; });
}

void TKDARMF::PageControlChange()
{
    TZ72MANTRF::PageControlChange();
    QWidget* pagina = PageControl->currentWidget();
    PerCadaPeca([&](tKDARMFPeca& p) { p.PaginaActivada(pagina); return false; });
}

bool TKDARMF::PageControlChanging(int parNovaPagina)
{
    QWidget* actual = PageControl->currentWidget();
    if (PerCadaPeca([&](tKDARMFPeca& p) { return !p.PotDeixarPagina(actual); }))
        return false;
    return TZ72MANTRF::PageControlChanging(parNovaPagina);
}

bool TKDARMF::FormCloseQuery()
{
    if (PerCadaPeca([](tKDARMFPeca& p) { return !p.PotTancar(); }))
        return false;
    return TZ72MANTRF::FormCloseQuery();
}
