#include "VQ.Operacions.Mestres.h"

#include "KD.Mestres.Venedors.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Taula.h"
#include "Z72.Finestres.h"

TVQVNMF* VQVNMF = nullptr;

namespace {

constexpr TColor kColorMarcTPV = 358917;  // red 5, green 122, blue 5

QString Text(int id, const char* defecte)
{
    return TextIdiomaOReserva(id, QString::fromUtf8(defecte));
}

tZ72Edit* EditorCodiTPV(const tZ72LlistaObjectes& parLlistaObj)
{
    for (QObject* o : parLlistaObj)
        if (auto* e = qobject_cast<tZ72Edit*>(o); e && e->objectName() == QLatin1String("PSW_TPV"))
            return e;
    return nullptr;
}

}  // namespace

void tVQVNMF_B::fActualitzaDeValorsEditorsACampsTaula(const tZ72LlistaObjectes& parLlistaObj, tZ72Taula* parTaula)
{
    tZ72Taula* taula = parTaula ? parTaula : Taula.get();
    const QVariant desat = taula ? taula->FieldByName(QStringLiteral("V_PSW_TPV")) : QVariant();
    tVQMantPrevisualitzacio_B::fActualitzaDeValorsEditorsACampsTaula(parLlistaObj, parTaula);
    tZ72Edit* codi = EditorCodiTPV(parLlistaObj);
    if (!taula || !codi)
        return;
    // Left empty the stored code stays; a code typed is stored hashed, never as typed.
    const QString escrit = codi->text();
    taula->SetFieldByName(QStringLiteral("V_PSW_TPV"), escrit.trimmed().isEmpty() ? desat : QVariant(DesaCodiCambrer(escrit)));
}

void tVQVNMF_B::CarregaEditorsDeCampsTaula(const tZ72LlistaObjectes& parLlistaObj, tZ72Taula* parTaula)
{
    tVQMantPrevisualitzacio_B::CarregaEditorsDeCampsTaula(parLlistaObj, parTaula);
    if (tZ72Edit* codi = EditorCodiTPV(parLlistaObj)) {
        codi->clear();
        codi->vOriginal.clear();
    }
}

TVQVNMF::TVQVNMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TKDVNMF(aOwner, parNumFinestra, parOpcions)
{
    auto* b = new tVQVNMF_B(this);
    SetBackEnd(b);

    // The point of sale's frame, under the sales settings.
    QWidget* p = PanellPrincipal;
    MarcTPV = new tZ72Marc(p);
    MarcTPV->setObjectName(QStringLiteral("MarcTPV"));
    MarcTPV->SetColorMarc(kColorMarcTPV);
    MarcTPV->setGeometry(512, 356, 460, 110);
    MarcTPV->lower();
    auto etiqueta = [p](const char* nom, int x, int y) {
        auto* l = new tZ72Label(p);
        l->setObjectName(QLatin1String(nom));
        l->move(x, y);
        return l;
    };
    auto editor = [p](const char* nom, const char* camp, int x, int y) {
        auto* e = new tZ72Edit(p);
        e->setObjectName(QLatin1String(nom));
        e->CampTaula = QLatin1String(camp);
        e->SetTipus(tCaracter);
        e->Longitud = 15;
        e->SetMaxLength(15);
        e->setGeometry(x, y, 150, e->height());
        return e;
    };
    etiqueta("lblLNomTPV", 520, 381);
    NOM_TPV = editor("NOM_TPV", "V_NOM_TPV", 640, 378);
    NOM_TPV->Majuscules = false;
    etiqueta("lblLPSW_TPV", 520, 409);
    PSW_TPV = editor("PSW_TPV", "V_PSW_TPV", 640, 406);
    PSW_TPV->setEchoMode(QLineEdit::Password);
    REC_TPV = new tZ72CheckBox(p);
    REC_TPV->setObjectName(QStringLiteral("REC_TPV"));
    REC_TPV->CampTaula = QStringLiteral("V_REC_TPV");
    REC_TPV->move(520, 436);

    const auto refresca = [this](bool amaga, const QString* codi, const QString* nom, const QString* clau) {
        auto* c = findChild<tZ72Edit*>(QStringLiteral("UltimEdit"));
        Previsualitzacio.Refresca(fEstat == etAlta || fEstat == etModificant, amaga, nom ? *nom : Descrip->text(), QString(),
                                  codi ? *codi : Codi->text(), QString(), clau ? *clau : (c ? c->text() : QString()));
    };
    EncadenaValida(Codi, [refresca](QString& t) { refresca(false, &t, nullptr, nullptr); });
    EncadenaValida(Descrip, [refresca](QString& t) { refresca(false, nullptr, &t, nullptr); });
    EncadenaValida(findChild<tZ72Edit*>(QStringLiteral("UltimEdit")),
                   [refresca](QString& t) { refresca(true, nullptr, nullptr, &t); });
}

void TVQVNMF::FormCreate()
{
    TKDVNMF::FormCreate();
    // The withholding is not used by a restaurant; nor are the warehouse and the delivery route.
    for (const char* nom : {"RET_IRPF", "LRET_IRPF"})
        if (auto* w = findChild<QWidget*>(QLatin1String(nom)))
            w->hide();
    if (ExisteixGLOB() && GLOB().Programa() == QLatin1String("QUORVA"))
        for (const char* nom : {"ALMACEN", "LALMACEN", "RUTA_ENV", "LRUTA_ENV"})
            if (auto* w = findChild<QWidget*>(QLatin1String(nom))) {
                w->hide();
                w->setEnabled(false);
            }
    // The point-of-sale fields come after the selection key; the check box is the last control.
    if (auto* clau = findChild<tZ72Edit*>(QStringLiteral("UltimEdit"))) {
        clau->ManualINTRO = false;
        setTabOrder(clau, NOM_TPV);
        setTabOrder(NOM_TPV, PSW_TPV);
        setTabOrder(PSW_TPV, REC_TPV);
    }
    PosaUltimControl(REC_TPV);
    ColocaControls();
    // The preview stands in the right column, beside the sales series.
    Previsualitzacio.Inicia(this, &static_cast<tVQVNMF_B*>(BackEnd())->Previsualitzacio, QRect(780, 250, 120, 100));
}

void TVQVNMF::CarregaIdioma()
{
    TKDVNMF::CarregaIdioma();
    if (MarcTPV)
        MarcTPV->SetCaption(Text(31030, "TP&V"));
    if (auto* l = findChild<tZ72Label*>(QStringLiteral("lblLNomTPV")))
        l->SetCaption(Text(31031, "Nombre en TPV"));
    if (auto* l = findChild<tZ72Label*>(QStringLiteral("lblLPSW_TPV")))
        l->SetCaption(Text(31032, "Clave de Acceso"));
    if (REC_TPV) {
        REC_TPV->SetCaption(Text(31005, "Puede rectificar documentos otros camareros"));
        REC_TPV->AjustaAmplada();
    }
}

void TVQVNMF::ColocaControls()
{
    TKDVNMF::ColocaControls();
}

void MostraVenedorsVQ()
{
    ObreFinestraMDI(VQVNMF, OperacioVenedors);
}
