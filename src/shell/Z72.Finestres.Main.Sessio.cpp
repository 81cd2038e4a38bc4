// Company, fiscal year, working date and user from the main window.
#include "Z72.Finestres.Main.h"

#include "Z72.Finestres.Main.Privat.h"

#include "Z72.Controls.Descripcio.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SQL.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Finestres.Busca.h"
#include "Z72.Operacions.Agenda.h"
#include "Z72.Operacions.CanviData.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"
#include "Z72.Operacions.SeleccioEmpresa.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.System.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QMenu>

namespace {

// The colours of a marked year or date.
void MarcaDescripcio(tZ72Descripcio* parDescripcio, bool parMarcat)
{
    // Both colours are set on each call and the flag alone decides whether they are used, so a
    // call with false takes the mark off again.
    parDescripcio->SetColor(DonaColorClar(234));
    parDescripcio->SetColorMarc(12632256);
    parDescripcio->SetUsarColorsIndicats(parMarcat);
    parDescripcio->update();
}

}  // namespace

void TZ72MainF::RefrescaBarraEstat()
{
    RefrescaExercici();
    tZ72DadesDeThread& p = *d->Principal;
    d->DNumEmp->SetCaption(p.NumEmpresa());
    d->DNomEmp->SetCaption(p.NomEmpresa().trimmed());
    d->DExercici->SetCaption(p.Exercici());
    // Until the global object exists, the user's code and name come from the thread data.
    d->DlUsuari->SetCaption(ExisteixGLOB() ? GLOB().LUsuari() : p.LUsuari());
    d->DNomUsuari->SetCaption(ExisteixGLOB() ? GLOB().NomUsuari() : p.NomUsuari());
    RefrescaData();
    RecolocaBarres();
}

void TZ72MainF::RefrescaData()
{
    // Without the global object the date stays invalid, which leaves the caption empty and the
    // mark off.
    const QDateTime data = ExisteixGLOB() ? GLOB().DataUsuari() : QDateTime();
    d->DData->SetCaption(data.isValid() ? FormataDataCurta(data.date()) : QString());
    MarcaDescripcio(d->DData, data.isValid() && data.date() != QDate::currentDate());
}

void TZ72MainF::RefrescaExercici()
{
    tZ72DadesDeThread& p = *d->Principal;
    d->DExercici->SetCaption(p.Exercici());
    const bool oberta = !p.NumEmpresa().trimmed().isEmpty();
    // A company open in 2023 while the computer's clock says 2024 is marked; with no company open
    // the mark stays off.
    MarcaDescripcio(d->DExercici, oberta && QDate::currentDate().year() != p.Exercici().trimmed().toInt());
}

// A false answer makes the callers give up: the year changes here and the closing of the program.
bool TZ72MainF::FillsAcceptenTancar()
{
    return !ExisteixGLOB() || GLOB().PotTancarEmpresa();
}

// Callers must already have checked that the global object exists and that the child windows
// accept closing; neither is tested here.
void TZ72MainF::ObreAnyEmpresa(const QString& parAny)
{
    tZ72DadesDeThread& p = *d->Principal;
    const QString numero = p.NumEmpresa();
    GLOB().ObraEmpresa(parAny, numero, true, true);
    // If the year could not be opened, the windows that depend on the company are closed before
    // the company itself, and the status bar then shows whatever state is left.
    if (!p.ConnexioEmpresa().Connected()) {
        GLOB().TancaFinestresDepenentsEmpresa();
        GLOB().TancaEmpresa(true);
    }
    RefrescaBarraEstat();
}

// Goes to the next year if this company has it, otherwise to the previous one. With 2022, 2023 and
// 2024, clicks from 2022 give 2023, 2024, 2023, 2024, and so on.
void TZ72MainF::ClicExercici()
{
    tZ72DadesDeThread& p = *d->Principal;
    if (!ExisteixGLOB() || p.NumEmpresa().trimmed().isEmpty() || !FillsAcceptenTancar())
        return;
    const int any = p.Exercici().trimmed().toInt();
    QStringList empreses;
    try {
        empreses = p.DonaLlistaEmpreses(QString(), QString());
    } catch (...) {
        return;
    }
    bool seguent = false;
    bool anterior = false;
    for (const QString& entrada : std::as_const(empreses)) {
        // An entry holds fields separated by character 1, the year first and the company number
        // second; shorter entries are skipped.
        const QStringList camps = entrada.split(QChar(1));
        if (camps.size() < 2 || camps.at(1) != p.NumEmpresa())
            continue;
        seguent = seguent || camps.at(0) == QString::number(any + 1);
        anterior = anterior || camps.at(0) == QString::number(any - 1);
    }
    if (seguent)
        ObreAnyEmpresa(QString::number(any + 1));
    else if (anterior)
        ObreAnyEmpresa(QString::number(any - 1));
}

void TZ72MainF::OmplePopupExercici()
{
    // Cleared before anything can fail: with no company or no list the menu stays empty, and the
    // right click then does not pop it up.
    d->PopupMenuExercici->clear();
    tZ72DadesDeThread& p = *d->Principal;
    if (p.NumEmpresa().trimmed().isEmpty())
        return;
    QStringList anys;
    try {
        anys = p.DonaLlistaExercicis(QString(), p.NumEmpresa());
    } catch (...) {
        return;
    }
    for (const QString& any : std::as_const(anys)) {
        QAction* a = d->PopupMenuExercici->addAction(any.section(QChar(1), 0, 0));
        connect(a, &QAction::triggered, this, [this, a] { CanviaExerciciPopup(a); });
    }
}

void TZ72MainF::CanviaExerciciPopup(QAction* parItem)
{
    // The child windows are asked only once a year is picked, not when the menu opens.
    if (!parItem || !ExisteixGLOB() || !FillsAcceptenTancar())
        return;
    QString any = parItem->text();
    // An accelerator mark in the item's text must not reach the year: "&2023" becomes "2023".
    any.remove(u'&');
    ObreAnyEmpresa(any.trimmed());
}

void TZ72MainF::SeleccionaEmpresa()
{
    MostraSeleccioEmpresa();
    RefrescaBarraEstat();
}

void TZ72MainF::CanviaUsuari()
{
    if (!ExisteixGLOB())
        return;
    // A supervisor picks the new user from a search list; anyone else goes straight to the
    // identification with no user given.
    if (!GLOB().EsSupervisor()) {
        ComprovaAccesUsuari(QString(), QString(), true);
        RefrescaBarraEstat();
        return;
    }
    dal::Connection& comu = d->Principal->ConnexioComu();
    bool ambActiu = false;
    try {
        tZ72ArrayOfVariant fila;
        // Only a probe: the row is not used. If the query throws, the column is left out of the
        // search below.
        DonaPrimeraFila(QStringLiteral("SELECT U_A_ACTIVO FROM USUARIOS"), &comu, fila);
        ambActiu = true;
    } catch (...) {
        ambActiu = false;
    }
    const QString usuariActual = GLOB().LUsuari();
    TZ72FinestraBuscar* cerca = CreaFinestraBuscar();
    cerca->Taules = {QStringLiteral("USUARIOS")};
    cerca->ConnexioEspecial = &comu;
    cerca->SQLEspecial = QStringLiteral("SELECT  U_CODIGO,U_NOMBRE,{fn IIF(U_U_EJERCICIO=0,NULL,U_U_EMPRESA)} AS U_U_EMPRESA")
                         + (ambActiu ? QStringLiteral(",U_A_ACTIVO") : QString()) + QStringLiteral("\r\nFROM USUARIOS");
    cerca->RefrescAutomatic = true;
    int resultat = 0;
    QString triat;
    try {
        resultat = cerca->MostraFinestra(QStringLiteral("U_CODIGO"), usuariActual);
        // The choice is read before the search window is released; a failure is swallowed so that
        // the release still runs.
        if (resultat == BuscarResultatOK)
            triat = cerca->ValorResultat().trimmed();
    } catch (...) {
        resultat = 0;
    }
    cerca->Allibera();
    QCoreApplication::processEvents();
    if (resultat == BuscarResultatOK && !triat.isEmpty() && triat != usuariActual) {
        ComprovaAccesUsuari(triat, QString(), false);
        RefrescaBarraEstat();
    }
}

void TZ72MainF::CanviaData()
{
    if (MostraCanviData())
        RefrescaData();
}

void TZ72MainF::ObreAgenda()
{
    // The start-up message gets here without passing through the menu item, so the right is
    // checked here.
    if (DretsAccesPrograma().QuinAccesHiHa(1020, true) > AcNingun)
        MostraAgenda();
}

void TZ72MainF::OfereixEmpresa()
{
    QCoreApplication::processEvents();
    QStringList empreses;
    try {
        empreses = d->Principal->DonaCopiaLlistaEmpreses(QString(), QString());
    } catch (...) {
        empreses.clear();
    }
    // A failed list counts as empty. If the item that is tried first is hidden or disabled,
    // control falls through to the company selection.
    if (empreses.isEmpty()) {
        QAction* crear = AccioPerTag(1017);
        if (crear && crear->isVisible() && crear->isEnabled()) {
            crear->trigger();
            return;
        }
    }
    QAction* seleccio = AccioPerTag(1016);
    if (seleccio && seleccio->isEnabled())
        seleccio->trigger();
}
