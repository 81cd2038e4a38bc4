#include "VQ.Operacions.Mestres.h"

#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Label.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SQL.h"
#include "Z72.Finestres.h"

TVQMCMF* VQMCMF = nullptr;

namespace {

// Whether some user of the program has a reader in column parColumna (a card terminal or a
// loyalty-card reader).
bool AlgunUsuariAmbLector(const char* parColumna)
{
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal || !GLOB().ThreadPrincipal->ConnexioComu().Connected())
        return false;
    const QString columna = QLatin1String(parColumna);
    tZ72ArrayOfVariant fila;
    DonaPrimeraFila(QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM USUARIOS ORDER BY ") + columna +
                        QStringLiteral(" DESC"),
                    &GLOB().ThreadPrincipal->ConnexioComu(), fila);
    return !fila.isEmpty() && !fila.first().isNull() && !fila.first().toString().trimmed().isEmpty();
}

}  // namespace

TVQMCMF::TVQMCMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TKDMCMF(aOwner, parNumFinestra, parOpcions)
{
    auto* b = new tVQMCMF_B(this);
    SetBackEnd(b);

    QWidget* p = PanellPrincipal;
    LComboLector = new tZ72Label(p);
    LComboLector->setObjectName(QStringLiteral("LComboLector"));
    LComboLector->move(360, 87);
    ComboLector = new tZ72ComboBox(p);
    ComboLector->setObjectName(QStringLiteral("ComboLector"));
    ComboLector->CampTaula = QStringLiteral("M_LECTOR");
    // The means' kind: the device its money goes through. Cash ("E") goes to the drawer and counts
    // as cash in the closings; a card or loyalty means goes to its reader when the user has one.
    ComboLector->SetItems({QStringLiteral("No"), QStringLiteral("Efectivo"), QStringLiteral("Crédito/Débito"),
                           QStringLiteral("Fidelización")});
    ComboLector->SetItemsFitxer({QStringLiteral("N"), QStringLiteral("E"), QStringLiteral("S"), QStringLiteral("F")});
    ComboLector->setGeometry(360, 108, 160, 24);
    LComboLector->setBuddy(ComboLector);

    // The preview follows the code, the name and the selection key.
    const auto refresca = [this](bool amaga, const QString* codi, const QString* nom, const QString* clau) {
        auto* c = findChild<tZ72Edit*>(QStringLiteral("ClauSeleccio"));
        Previsualitzacio.Refresca(fEstat == etAlta || fEstat == etModificant, amaga, nom ? *nom : Descrip->text(), QString(),
                                  codi ? *codi : Codi->text(), QString(), clau ? *clau : (c ? c->text() : QString()));
    };
    EncadenaValida(Codi, [refresca](QString& t) { refresca(false, &t, nullptr, nullptr); });
    EncadenaValida(Descrip, [refresca](QString& t) { refresca(false, nullptr, &t, nullptr); });
    EncadenaValida(findChild<tZ72Edit*>(QStringLiteral("ClauSeleccio")),
                   [refresca](QString& t) { refresca(true, nullptr, nullptr, &t); });
}

void TVQMCMF::FormCreate()
{
    TKDMCMF::FormCreate();
    // The kind is always offered: whether a means is cash is its own. The card and loyalty kinds
    // need a reader of some user.
    const bool lector = AlgunUsuariAmbLector("U_LTC_COD") || AlgunUsuariAmbLector("U_LTF_COD");
    if (!lector) {
        ComboLector->SetItems({QStringLiteral("No"), QStringLiteral("Efectivo")});
        ComboLector->SetItemsFitxer({QStringLiteral("N"), QStringLiteral("E")});
    }
    LComboLector->setVisible(true);
    ComboLector->setVisible(true);
    ComboLector->setEnabled(true);
    ColocaControls();
    const QRect marc = MarcGeneral->geometry();
    Previsualitzacio.Inicia(this, &static_cast<tVQMCMF_B*>(BackEnd())->Previsualitzacio,
                            QRect(marc.right() + 24, marc.top() + 40, 120, 100));
}

void TVQMCMF::CarregaIdioma()
{
    TKDMCMF::CarregaIdioma();
    // The catalogue's texts of this range are the words of amounts written out: the label is the
    // window's own text.
    if (LComboLector)
        LComboLector->SetCaption(QStringLiteral("TPV : &Tipo de cobro"));
}

void MostraMitjansCobramentVQ()
{
    ObreFinestraMDI(VQMCMF, OperacioMitjansCobrament);
}
