#include "VQ.Operacions.Mestres.h"

#include "KD.Defs.Funcions.h"
#include "KD.Operacions.MantenimentARTBasic.h"
#include "VQ.Defs.Restaurant.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Taula.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Text.h"

#include <algorithm>

TVQARMF* VQARMF = nullptr;

namespace {

tZ72DadesDeThread* Principal()
{
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

bool EsQuorva()
{
    return ExisteixGLOB() && GLOB().Programa() == QLatin1String("QUORVA");
}

// The document channels whose lines the operations page cannot open (stock moves, the point of
// sale's own channels, purchases and others).
bool CanalSenseDocument(const QString& parCanal)
{
    return parCanal == QLatin1String("MA") || parCanal == QLatin1String("C5") || parCanal == QLatin1String("C4") ||
           parCanal.startsWith(u'P') || parCanal.startsWith(u'O');
}

}  // namespace

TVQARMF::TVQARMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TKDARMF(aOwner, parNumFinestra, parOpcions)
{
    SetBackEnd(new tVQARMF_B(this));

    // The kitchen area of the article's section, beside the VAT band in the band's row (only the
    // band when the surcharge is typed by hand).
    QWidget* p = PanellPrincipal;
    LFamilia = new tZ72Label(p);
    LFamilia->setObjectName(QStringLiteral("LFamilia"));
    DFamilia = new tZ72Descripcio(p);
    DFamilia->setObjectName(QStringLiteral("DFamilia"));
    LFamilia->hide();
    DFamilia->hide();

    const auto refresca = [this](bool amaga, const QString* codi, const QString* nom, const QString* nom2,
                                 const QString* seccio, const QString* clau) {
        Previsualitzacio.Refresca(fEstat == etAlta || fEstat == etModificant, amaga, nom ? *nom : Descrip->text(),
                                  nom2 ? *nom2 : DESCRIP2->text(), codi ? *codi : Codi->text(),
                                  seccio ? *seccio : SECCION->TextSenseFormat(), clau ? *clau : ClauSeleccio->text());
    };
    EncadenaValida(Codi, [refresca](QString& t) { refresca(false, &t, nullptr, nullptr, nullptr, nullptr); });
    EncadenaValida(Descrip, [refresca](QString& t) { refresca(false, nullptr, &t, nullptr, nullptr, nullptr); });
    EncadenaValida(DESCRIP2, [refresca](QString& t) { refresca(false, nullptr, nullptr, &t, nullptr, nullptr); });
    EncadenaValida(ClauSeleccio, [refresca](QString& t) { refresca(true, nullptr, nullptr, nullptr, nullptr, &t); });
    // The section: the preview first, then the window's own check, then the section's area.
    auto validaSeccio = SECCION->OnValida;
    SECCION->OnValida = [this, validaSeccio, refresca](tZ72Preg* s, QString& text, bool missatges) {
        refresca(true, nullptr, nullptr, nullptr, &text, nullptr);
        const bool valida = !validaSeccio || validaSeccio(s, text, missatges);
        MostraFamiliaSeccio(valida ? text : QString());
        return valida;
    };
}

void TVQARMF::FormCreate()
{
    TKDARMF::FormCreate();
    const QRect marc = MarcGeneral->geometry();
    Previsualitzacio.Inicia(this, &static_cast<tVQARMF_B*>(BackEnd())->Previsualitzacio,
                            QRect(marc.right() + 24, marc.top() + 60, 120, 100));
}

void TVQARMF::CarregaIdioma()
{
    TKDARMF::CarregaIdioma();
    if (LFamilia)
        LFamilia->SetCaption(TextIdiomaOReserva(55812, QStringLiteral("Familia")));
    ColocaFamilia();
    PosaTitolsVariables();
}

void TVQARMF::ColocaFamilia()
{
    if (!LFamilia || !DFamilia)
        return;
    TIPO_IVA->resize(fAmbFamilia ? 130 : 180, TIPO_IVA->height());
    if (!fAmbFamilia)
        return;
    LFamilia->adjustSize();
    LFamilia->move(TIPO_IVA->geometry().right() + 12, LTIPO_IVA->y());
    const int x = LFamilia->geometry().right() + 6;
    // Up to the prices frame.
    const int limit = MarcPreus ? MarcPreus->x() - 6 : x + 120;
    DFamilia->setGeometry(x, TIPO_IVA->y(), std::max(60, limit - x), NumDep->height());
}

void TVQARMF::PosaTitolsVariables()
{
    if (!LVar1 || !LVar2)
        return;
    if (fAmbFamilia) {
        LVar1->SetCaption(TextIdiomaOReserva(55810, QStringLiteral("Var. 1")));
        LVar2->SetCaption(TextIdiomaOReserva(55811, QStringLiteral("Var. 2")));
    } else {
        LVar1->SetCaption(TextIdiomaOReserva(33016, QStringLiteral("Variable 1")));
        LVar2->SetCaption(TextIdiomaOReserva(33017, QStringLiteral("Variable 2")));
    }
}

void TVQARMF::ObraTaules()
{
    TKDARMF::ObraTaules();
    tZ72DadesDeThread* t = Principal();
    const bool familia = EsQuorva() && !(t && RecarrecFacturaEsManual(*t));
    // The restaurant shows the section's kitchen area right of the VAT band (the band narrower,
    // its items are short) and the variable fields take its own captions; where the surcharge is
    // typed by hand there is no area. The band is always typed here: it is the article's VAT.
    LTIPO_IVA->setVisible(true);
    TIPO_IVA->setVisible(true);
    LFamilia->setVisible(familia);
    DFamilia->setVisible(familia);
    fAmbFamilia = familia;
    ColocaFamilia();
    PosaTitolsVariables();
    // The yearly entries and exits panels are not shown.
    if (PanellInfoEntradaAny)
        PanellInfoEntradaAny->move(-2000, PanellInfoEntradaAny->y());
    if (PanellInfoSortidaAny)
        PanellInfoSortidaAny->move(-2000, PanellInfoSortidaAny->y());
}

void TVQARMF::MostraFamiliaSeccio(const QString& parText)
{
    if (!DFamilia->isVisible())
        return;
    if (parText.trimmed().isEmpty() || !DadesArticle() || !DadesArticle()->Taula) {
        DFamilia->SetCaption(QString());
        return;
    }
    const int seccio = TextAEnter(parText);
    dal::Query q(DadesArticle()->Taula->Connexio(), QStringLiteral("SELECT S_FAMILIA FROM KDSEC WHERE S_NUMERO=:par0"));
    q.SetParam(QStringLiteral("par0"), seccio);
    if (!q.Open() || q.Eof()) {
        DFamilia->SetCaption(QString());
        return;
    }
    DFamilia->SetCaption(TextFamiliaSeccio(seccio, q.Value(0).toInt()));
}

void TVQARMF::NotificacioLecturaRegistre()
{
    TKDARMF::NotificacioLecturaRegistre();
    MostraFamiliaSeccio(SECCION->TextSenseFormat());
}

void TVQARMF::PosaTotEnBlanc()
{
    TKDARMF::PosaTotEnBlanc();
    if (DFamilia && DFamilia->isVisible())
        DFamilia->SetCaption(QString());
}

void TVQARMF::PreparaModificacions(tModificacionsAFerAControls& parModificacions)
{
    TKDARMF::PreparaModificacions(parModificacions);
    // On the operations page the lines of stock moves, the point of sale's channels, purchases
    // and others cannot be opened as a document: F2 stays off there.
    if (PageControl->currentWidget() != HojaOperaciones)
        return;
    auto* reixa = HojaOperaciones->findChild<tZ72DBGrid*>(QStringLiteral("ReixaOperacionsO"));
    const QString canal = reixa ? reixa->ObteValorDBFilaActiva(0).toString().trimmed() : QString();
    if (!canal.isEmpty() && CanalSenseDocument(canal)) {
        parModificacions[tBotoF2].pEnabled = false;
        parModificacions[tBotoF2].pTag = 5003;
        parModificacions[tBotoF2].pTipusImatge = 13;
    }
}

void TVQARMF::AplicaModificacions(const tModificacionsAFerAControls& parModificacions)
{
    TKDARMF::AplicaModificacions(parModificacions);
    QWidget* pagina = PageControl->currentWidget();
    // The lighter bar on the data, options and summary pages (sizes and colours keep the first
    // button on the data and options pages).
    fBarraLleugera = (pagina == Mant || pagina == HojaOpciones || pagina == HojaResumen) &&
                     !(TallesColorsActius(Principal()) && pagina != HojaResumen);
    ColocaBotons2Linies();
}

void TVQARMF::ColocaBotons2Linies()
{
    if (fBarraLleugera) {
        // The first two-line button goes and the others close up behind it.
        Boto2LinA->hide();
        Boto2LinB->move(Boto2LinA->x(), Boto2LinB->y());
    } else {
        Boto2LinB->move(Boto2LinA->x() + Boto2LinA->width(), Boto2LinB->y());
    }
    Boto2LinC->move(Boto2LinB->x() + Boto2LinB->width(), Boto2LinC->y());
    Boto2LinD->move(Boto2LinC->x() + Boto2LinC->width(), Boto2LinD->y());
}

void TVQARMF::resizeEvent(QResizeEvent* e)
{
    TKDARMF::resizeEvent(e);
    ColocaBotons2Linies();
}

void MostraArticlesVQ(const QString& parCodi)
{
    ObreFinestraMDI(VQARMF, OperacioArticles);
    if (!VQARMF || parCodi.trimmed().isEmpty())
        return;
    VQARMF->Codi->setText(parCodi.trimmed());
    VQARMF->CodiKeyDown(Qt::Key_Return);
}
