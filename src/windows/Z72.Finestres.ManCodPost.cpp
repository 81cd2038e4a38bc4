/*
 * Sets up a two-field maintenance window over table CODPOST: a code of up to 5 characters and a
 * town of up to 34. The constructor binds the edits and the data half, FormCreate sizes and orders
 * the controls once the base has run, and CarregaIdioma puts in captions with Spanish fallbacks.
 * MostraManCodPost opens it through the shared pointer ManCodPostF.
 */
#include "Z72.Finestres.ManCodPost.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Label.h"
#include "Z72.Finestres.MantenimentR_B.h"

#include <QLabel>

TZ72ManCodPostF* ManCodPostF = nullptr;

namespace {

// Captions of the table and of its fields (the dictionary's title texts).
constexpr int kTextTitol = 9475;
constexpr int kTextCodiPostal = 9476;
constexpr int kTextPoblacio = 9477;

}  // namespace

TZ72ManCodPostF::TZ72ManCodPostF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72MANTRF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("ManCodPostF"));
    ColorMarcs = 0x00804000;
    PosaTag(this, kTextTitol);
    auto* dades = new TZ72MANTRF_B(this);
    dades->NomTaula = QStringLiteral("CODPOST");
    SetBackEnd(dades);

    PosaTag(LabelCodi, kTextCodiPostal);
    Codi->CampTaula = QStringLiteral("C_CODPOSTA");
    Codi->SetTipus(tCaracter);
    Codi->SetMaxLength(5);
    Codi->Longitud = 5;
    PosaTag(LabelDescrip, kTextPoblacio);
    Descrip->CampTaula = QStringLiteral("C_POBLACIO");
    Descrip->SetTipus(tCaracter);
    Descrip->SetMaxLength(34);
    Descrip->Longitud = 34;
    Descrip->Majuscules = true;
    Descrip->move(Descrip->x(), 50);
    LabelDescrip->move(LabelDescrip->x(), 52);
    PosaTag(TitolFitxer, kTextTitol);
}

void TZ72ManCodPostF::FormCreate()
{
    TZ72MANTRF::FormCreate();
    // Room for 34 average characters plus 12 pixels: at 7 pixels each that is 250. An edit that is
    // already wider keeps its width.
    Descrip->resize(qMax(Descrip->width(), 34 * Descrip->fontMetrics().averageCharWidth() + 12), Descrip->height());
    PosaUltimControl(Descrip);
    setTabOrder(Codi, Descrip);
    setTabOrder(Descrip, BotoINT);
    ColocaControls();
}

void TZ72ManCodPostF::CarregaIdioma()
{
    TZ72MANTRF::CarregaIdioma();
    // Captions keep a readable text while the language has none.
    auto reserva = [](QWidget* w, int id, const QString& text) {
        const QString t = TextIdioma(id, text);
        if (auto* l = qobject_cast<QLabel*>(w)) {
            l->setText(t);
            l->adjustSize();
        }
    };
    // LabelCodi stands for all three labels here: without it none of them is captioned.
    if (LabelCodi) {
        reserva(LabelCodi, kTextCodiPostal, QStringLiteral("Código postal"));
        reserva(LabelDescrip, kTextPoblacio, QStringLiteral("Población"));
        reserva(TitolFitxer, kTextTitol, QStringLiteral("Códigos postales"));
    }
    setWindowTitle(TextIdioma(kTextTitol, QStringLiteral("Códigos postales")));
    // The labels have just changed size with their texts, so the controls are placed again.
    ColocaControls();
}

void MostraManCodPost()
{
    ObreFinestraMDI(ManCodPostF, OperacioCodisPostals);
}
