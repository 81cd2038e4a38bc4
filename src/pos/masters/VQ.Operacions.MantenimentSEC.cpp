#include "VQ.Operacions.Mestres.h"

#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Taula.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Text.h"

TVQSEMF* VQSEMF = nullptr;

namespace {

// The kitchen areas: sections numbered 100 or more choose among seven, numbered from 0; the
// sections below 100 among three, numbered from 7. Each area's name is one catalogue text, the
// same the article window shows beside the section.
constexpr int kPrimerTextCuina = 55800;
constexpr int kAreesCuina = 7;
constexpr int kPrimerTextMenors = 55807;
constexpr int kAreesMenors = 3;

bool ProducteRestaurant()
{
    return ExisteixGLOB() && GLOB().Programa2B() == QLatin1String("VQ");
}

}  // namespace

tVQLlistaFamilies LlistaFamiliesSeccio(int parSeccio)
{
    return parSeccio >= 100 ? tVQLlistaFamilies::SeccionsCuina : tVQLlistaFamilies::SeccionsMenors;
}

QStringList ElementsLlistaFamilies(tVQLlistaFamilies parLlista)
{
    QStringList elements;
    if (parLlista == tVQLlistaFamilies::Cap)
        return elements;
    const bool cuina = parLlista == tVQLlistaFamilies::SeccionsCuina;
    const int primerNumero = cuina ? 0 : 7;
    const int primerText = cuina ? kPrimerTextCuina : kPrimerTextMenors;
    const int n = cuina ? kAreesCuina : kAreesMenors;
    for (int i = 0; i < n; ++i)
        elements << QString::number(primerNumero + i) + QStringLiteral(". ") + TextIdiomaOReserva(primerText + i, QString());
    return elements;
}

QString TextFamiliaSeccio(int parSeccio, int parFamilia)
{
    const int primerText = parSeccio >= 100 ? kPrimerTextCuina : kPrimerTextMenors;
    return QString::number(parFamilia) + QStringLiteral(". ") + TextIdiomaOReserva(primerText + parFamilia, QString());
}

TVQSEMF::TVQSEMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TKDSEMF(aOwner, parNumFinestra, parOpcions)
{
    auto* b = new tVQSEMF_B(this);
    b->PreusEspecials = PreusEspecials;
    SetBackEnd(b);

    // The kitchen area takes the department's place.
    QWidget* p = PanellPrincipal;
    LFamilia = new tZ72Label(p);
    LFamilia->setObjectName(QStringLiteral("LFamilia"));
    LFamilia->move(LabelCodi->x(), 87);
    Familia = new tZ72ComboBox(p);
    Familia->setObjectName(QStringLiteral("Familia"));
    Familia->CampTaula = QStringLiteral("S_FAMILIA");
    Familia->setGeometry(Codi->x(), 84, 220, 24);
    LFamilia->setBuddy(Familia);

    const auto refresca = [this](bool amaga, const QString* codi, const QString* nom, const QString* clau) {
        auto* c = findChild<tZ72Edit*>(QStringLiteral("ClauSeleccio"));
        Previsualitzacio.Refresca(fEstat == etAlta || fEstat == etModificant, amaga, nom ? *nom : Descrip->text(), QString(),
                                  codi ? *codi : Codi->text(), QString(), clau ? *clau : (c ? c->text() : QString()));
    };
    auto validaCodi = Codi->OnValida;
    Codi->OnValida = [this, validaCodi, refresca](tZ72Edit* e, QString& text, bool missatges) {
        if (Familia->isVisible())
            OmpleLlistaFamilies(TextAEnter(text.trimmed()));
        if (validaCodi && !validaCodi(e, text, missatges))
            return false;
        if (ProducteRestaurant())
            refresca(false, &text, nullptr, nullptr);
        return true;
    };
    EncadenaValida(Descrip, [refresca](QString& t) { refresca(false, nullptr, &t, nullptr); });
    EncadenaValida(findChild<tZ72Edit*>(QStringLiteral("ClauSeleccio")),
                   [refresca](QString& t) { refresca(true, nullptr, nullptr, &t); });
}

void TVQSEMF::FormCreate()
{
    TKDSEMF::FormCreate();
    // The restaurant shows the kitchen area in the department's place; other products keep the
    // department.
    const bool restaurant = ProducteRestaurant();
    for (const char* nom : {"LNumDep", "NumDep", "NomDep"})
        if (auto* w = findChild<QWidget*>(QLatin1String(nom)))
            w->setVisible(!restaurant);
    LFamilia->setVisible(restaurant);
    Familia->setVisible(restaurant);
    Familia->setEnabled(restaurant);
    // The purchase-side formulas are not used by a restaurant.
    for (const char* nom : {"FOC_CAN", "LFOC_CAN", "FOC_PUNIT", "LFOC_PUNIT"})
        if (auto* w = findChild<QWidget*>(QLatin1String(nom)))
            w->hide();
    ColocaControls();
    const QRect marc = MarcGeneral->geometry();
    Previsualitzacio.Inicia(this, &static_cast<tVQSEMF_B*>(BackEnd())->Previsualitzacio,
                            QRect(marc.right() + 24, marc.top() + 8, 120, 100));
}

void TVQSEMF::CarregaIdioma()
{
    TKDSEMF::CarregaIdioma();
    if (LFamilia)
        LFamilia->SetCaption(TextIdiomaOReserva(55812, QStringLiteral("Familia")));
    // The items are named again in the new language; the area chosen stays.
    if (Familia && Familia->isVisible() && Familia->count() > 0) {
        const int index = Familia->currentIndex();
        const QStringList elements = ElementsLlistaFamilies(fLlista);
        for (int i = 0; i < elements.size() && i < Familia->count(); ++i)
            Familia->setItemText(i, elements.at(i));
        Familia->setCurrentIndex(index);
    }
}

void TVQSEMF::OmpleLlistaFamilies(int parSeccio)
{
    const tVQLlistaFamilies llista = LlistaFamiliesSeccio(parSeccio);
    if (llista == fLlista && Familia->count() > 0)
        return;
    const int index = Familia->currentIndex();
    const QStringList elements = ElementsLlistaFamilies(llista);
    QStringList valors;
    for (int i = 0; i < elements.size(); ++i)
        valors << QString::number(i);
    Familia->SetItems(elements);
    Familia->SetItemsFitxer(valors);
    fLlista = llista;
    // A record being made keeps the area chosen; the list never stands without one (the first
    // area, position 0, is the column's default), so a new record always stores a position.
    const bool creant = fEstat == etAlta || fEstat == etAltaPerReferencia;
    Familia->setCurrentIndex(creant && index >= 0 && index < Familia->count() ? index : 0);
}

void TVQSEMF::NotificacioLecturaRegistre()
{
    TKDSEMF::NotificacioLecturaRegistre();
    auto* b = BackEnd();
    if (!ProducteRestaurant() || !b || !b->Taula || !b->Taula->Active() || b->Taula->RecordCount() == 0)
        return;
    OmpleLlistaFamilies(b->Taula->FieldByName(QStringLiteral("S_NUMERO")).toInt());
    // The stored value is the position of the area in its list.
    const int index = b->Taula->FieldByName(QStringLiteral("S_FAMILIA")).toInt();
    Familia->setCurrentIndex(index >= 0 && index < Familia->count() ? index : -1);
    Familia->vOriginal = Familia->currentIndex();
}

bool TVQSEMF::ExecutaAlta(tZ72BDError& parTipusError)
{
    if (!TKDSEMF::ExecutaAlta(parTipusError))
        return false;
    auto* b = BackEnd();
    if (Familia->isVisible() && b && b->Taula && b->Taula->RecordCount() > 0) {
        OmpleLlistaFamilies(b->Taula->FieldByName(QStringLiteral("S_NUMERO")).toInt());
        const int index = b->Taula->FieldByName(QStringLiteral("S_FAMILIA")).toInt();
        Familia->setCurrentIndex(index >= 0 && index < Familia->count() ? index : -1);
        Familia->vOriginal = Familia->currentIndex();
    }
    return true;
}

void MostraSeccionsVQ()
{
    ObreFinestraMDI(VQSEMF, OperacioSeccions);
}
