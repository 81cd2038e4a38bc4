#include "KD.Mestres.Formulari.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.AmbBotons.h"
#include "Z72.Finestres.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Correu.FinestraAnnexes.h"
#include "Z72.Core.Taula.h"
#include "Z72.Finestres.MantenimentR.h"
#include "Z72.Finestres.MantenimentR_B.h"

namespace {

// A caption without the accelerator marks ("&&" stays one "&").
QString SenseAcceleradors(QString text)
{
    text.replace(QLatin1String("&&"), QString(QChar(1)));
    text.remove(u'&');
    text.replace(QChar(1), u'&');
    return text;
}

}  // namespace

void MostraAnnexesRegistre(TZ72MANTRF* parFinestra, int parOperacio)
{
    TZ72MANTRF_B* b = parFinestra ? parFinestra->BackEnd() : nullptr;
    if (!b || !b->Taula || b->Taula->RecordCount() == 0 || b->Taula->FieldCount() == 0)
        return;
    const QString codi = b->Taula->FieldByName(b->Taula->FieldName(0)).toString().trimmed();
    tZ72FinestraAnnexes::MostraAnnexes(parFinestra, b->NomTaula, codi, true, parOperacio);
}

bool AnnexosActius()
{
    return ExisteixGLOB() && GLOB().ImatgesiAnexosActivat(GLOB().ThreadPrincipal.get());
}

void PosaBotoAnnexos(tZ72Boto2Lin* parBoto, int parOperacio)
{
    if (!parBoto)
        return;
    PosaTag(parBoto, parOperacio);
    parBoto->SetCaptionLlGran(QStringLiteral("A"));
    parBoto->SetCaption2Lin(QStringLiteral("Anexos#Registro"));
    parBoto->setToolTip(QStringLiteral("Anexos del registro"));
    parBoto->update();
}

void PreparaBotoAnnexos(tModificacions& parBoto, bool parActius, bool parRegistre, bool parDesDeBotons,
                        int parOperacio, int parMinim, bool parTeAnnexos)
{
    parBoto.pVisible = parActius;
    parBoto.pEnabled = parActius && parRegistre && parDesDeBotons && NivellAccesOperacio(parOperacio) >= parMinim
                       && NivellAccesOperacio(parOperacio) != AcNomesSupervisor;
    parBoto.pTag = 0;
    parBoto.pTresPuntsSotaCaptionLlGranABoto2Lin = parTeAnnexos;
}

void AjustaPanellPrincipal(QWidget* parPanell, QWidget* parMarc)
{
    if (parPanell && parMarc && parMarc->geometry().bottom() + 8 > parPanell->height())
        parPanell->resize(parPanell->width(), parMarc->geometry().bottom() + 8);
}

tZ72Edit* tKDCampsFormulari::Afegeix(QWidget* parPare, const QString& parNom, const QString& parCamp,
                                     tZ72TipusDada parTipus, int parLongitud, int parDecimals, int parX, int parY,
                                     int parXEdit, int parAmple, int parText, const QString& parDefecte)
{
    if (parText || !parDefecte.isEmpty())
        Etiqueta(parPare, QStringLiteral("L") + parNom, parX, parY + 3, parText, parDefecte);
    auto* e = new tZ72Edit(parPare);
    e->setObjectName(parNom);
    e->CampTaula = parCamp;
    e->SetTipus(parTipus);
    e->Longitud = parLongitud;
    e->LongitudDecimals = parDecimals;
    e->SetMaxLength(parLongitud + (parDecimals > 0 ? parDecimals + 1 : 0) + (parTipus == tNumeric ? 1 : 0));
    e->setGeometry(parXEdit, parY, parAmple, e->height());
    return e;
}

tZ72Label* tKDCampsFormulari::Etiqueta(QWidget* parPare, const QString& parNom, int parX, int parY, int parText,
                                       const QString& parDefecte)
{
    auto* l = new tZ72Label(parPare);
    l->setObjectName(parNom);
    l->move(parX, parY);
    l->SetCaption(SenseAcceleradors(parText ? TextIdiomaOReserva(parText, parDefecte) : parDefecte));
    l->adjustSize();
    fTextos.append({l, parText, parDefecte});
    return l;
}

void tKDCampsFormulari::CarregaIdioma()
{
    for (const Text& t : std::as_const(fTextos)) {
        if (!t.Id)
            continue;
        t.Label->SetCaption(SenseAcceleradors(TextIdiomaOReserva(t.Id, t.Defecte)));
        t.Label->adjustSize();
    }
}
