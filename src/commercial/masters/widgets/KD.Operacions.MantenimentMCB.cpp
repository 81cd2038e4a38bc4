#include "KD.Operacions.MantenimentMCB.h"

#include "KD.Mestres.DadesInicials.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Exception.h"

TKDMCMF* KDMCMF = nullptr;

namespace {

constexpr TColor kColor = 358917;  // 0x057A05
constexpr int kTextTitol = 30002;

QString MissatgeMitjaNoEsborrable()
{
    return TextIdiomaOReserva(TextMitjaNoEsborrable, QStringLiteral("Este medio de cobro no se puede borrar."));
}

}  // namespace

tKDMCMF_B::tKDMCMF_B(QObject* aOwner) : TZ72MANTRF_B(aOwner)
{
    NomTaula = QStringLiteral("KDMCB");
}

void tKDMCMF_B::ObraTaules()
{
    NomTaula = QStringLiteral("KDMCB");
    TZ72MANTRF_B::ObraTaules();
}

bool tKDMCMF_B::Esborra()
{
    try {
        return TZ72MANTRF_B::Esborra();
    } catch (const Exception&) {
        // A code still in use (the cash journal, documents): the record stays.
        throw Exception(MissatgeMitjaNoEsborrable());
    }
}

TKDMCMF::TKDMCMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72MANTRF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDMCMF"));
    ColorMarcs = kColor;
    PosaTag(this, kTextTitol);
    PosaTag(TitolFitxer, kTextTitol);
    SetBackEnd(new tKDMCMF_B(this));

    PosaTag(LabelCodi, 30004);
    Codi->CampTaula = QStringLiteral("M_CODIGO");
    Codi->SetTipus(tCaracter);
    Codi->SetMaxLength(2);
    Codi->Longitud = 2;
    Codi->Majuscules = true;
    QString valids;
    for (int c = 0x20; c <= 255; ++c)
        if (CaracterValidCodiMitja(QChar(c)))
            valids += QChar(c);
    Codi->CaractersValids = valids;
    Codi->OnValida = [](tZ72Edit* e, QString& text, bool) {
        text = text.trimmed();
        e->setText(text);
        return true;
    };
    PosaTag(LabelDescrip, 30005);
    Descrip->CampTaula = QStringLiteral("M_NOMBRE");
    Descrip->SetTipus(tCaracter);
    Descrip->SetMaxLength(20);
    Descrip->Longitud = 20;

    QWidget* p = PanellPrincipal;
    int y = 84;
    const int xe = 190;
    fCamps.Afegeix(p, "Decimals", "M_NUMDEC", tNumericPositiu, 1, 0, 16, y, xe, 30, 30006, "Nº Dígitos Decimales");
    fCamps.Afegeix(p, "Canvi", "M_CAMBIO", tNumeric, 8, 4, 16, y += 30, xe, 110, 30007, "Valor en Euros");
    fCamps.Afegeix(p, "DataValor", "M_FECHVAL", tData, 8, 0, 16, y += 30, xe, 100, 30015, "Fecha Valor");
    fCamps.Afegeix(p, "BAN_REM", "M_BAN_REM", tNumericPositiu, 2, 0, 16, y += 30, xe, 40, 30010, "Banco Remesa");
    fCamps.Afegeix(p, "tpc_ban", "M_TPC_BAN", tNumeric, 6, 3, 16, y += 30, xe, 80, 30012, "% Descuento Banco");
    fCamps.Afegeix(p, "OBSERVAC", "M_COMENTAR", tCaracter, 35, 0, 16, y += 30, xe, 300, 30013, "Comentario");
    fCamps.Afegeix(p, "ClauSeleccio", "M_CLAVE", tNumeric, 3, 0, 16, y += 30, xe, 50, 30014, "Clv. Sel.");
}

void TKDMCMF::FormCreate()
{
    TZ72MANTRF::FormCreate();
    if (auto* ultim = findChild<tZ72Edit*>(QStringLiteral("ClauSeleccio")))
        PosaUltimControl(ultim);
    ColocaControls();
}

void TKDMCMF::CarregaIdioma()
{
    TZ72MANTRF::CarregaIdioma();
    fCamps.CarregaIdioma();
    setWindowTitle(TextIdiomaOReserva(kTextTitol, QStringLiteral("Medios de Cobro")));
    if (TitolFitxer) {
        TitolFitxer->setText(windowTitle());
        TitolFitxer->adjustSize();
    }
    if (LabelCodi)
        LabelCodi->SetCaption(TextIdiomaOReserva(30004, QStringLiteral("&Código")));
    if (LabelDescrip)
        LabelDescrip->SetCaption(TextIdiomaOReserva(30005, QStringLiteral("&Nombre")));
}

void TKDMCMF::BotoSUPClick()
{
    if (fEstat != etBuit && EsMitjaCobramentIntern(Codi->text())) {
        MostraMissatge(MissatgeMitjaNoEsborrable(), mtInformation, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        return;
    }
    TZ72MANTRF::BotoSUPClick();
}

void MostraMitjansCobrament()
{
    ObreFinestraMDI(KDMCMF, OperacioMitjansCobrament);
}
