/*
 * Builds and runs a form that imports rows of a table from another company, possibly one of
 * another program. The options passed by the caller describe the destination, the origin programs
 * offered and each one's table; DefineixPreguntes turns them into questions and
 * NotificacioCanviPregunta keeps the condition editor's tables in step with the chosen company.
 * ExecutaProces makes a request from the answers, runs it in tZ72ImportacioDades_B and reports the
 * result. After a successful import it is called twice, with fResumMostrat remembering that the
 * summary has been given.
 */
#include "Z72.Tractaments.ImportacioDades.h"

#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Tractaments.ImportacioDades_B.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QProgressDialog>

namespace {

constexpr TColor kColorTitol = 0xEA7500;

QString U(const char* s) { return QString::fromLatin1(s); }

// Reads an option as text; missing and null both become an empty string, so callers need only test
// for empty.
QString Opcio(const tZ72Opcions& o, const QString& nom)
{
    const QVariant v = o.fBuscaValorOpcio(nom);
    return v.isNull() || EsVariantNull(v) ? QString() : v.toString();
}

QString ProducteActual()
{
    return ExisteixGLOB() ? GLOB().Programa() : QString();
}

// The company prompt of an origin program.
tZ72PregTipus TipusPregEmpresa(const QString& parPrograma, const QString& parDesti)
{
    const QString p = parPrograma.toUpper();
    // Tested before the program names, because an origin equal to the destination needs a prompt
    // of the DiferentaOberta kind. With PADURE as origin, destination and running product, the
    // result is tZ72PregEmpresaAmbNNNNiDiferentaOberta and not tZ72PregEmpresaPADURE.
    if (p == parDesti.toUpper())
        return ProducteActual() == QLatin1String("PADURE") ? tZ72PregEmpresaAmbNNNNiDiferentaOberta
                                                           : tZ72PregEmpresaDiferentaOberta;
    if (p == QLatin1String("DRAVIK"))
        return tZ72PregEmpresaDRAVIK;
    if (p == QLatin1String("PADURE"))
        return tZ72PregEmpresaPADURE;
    if (p == QLatin1String("WIMBLUX"))
        return tZ72PregEmpresaWIMBLUX;
    return tZ72PregEmpresa;
}

}  // namespace

TZ72IMDAF::TZ72IMDAF(QObject* aOwner) : tZ72TrarDef(aOwner) { setObjectName(QStringLiteral("Z72IMDAF")); }

tZ72LisrDefArrayObjecteFormulari TZ72IMDAF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions& o)
{
    tZ72LisrDefArrayObjecteFormulari r;
    const QString desti = Opcio(o, U("DESTINO_Programa"));
    const QString taulaDesti = Opcio(o, U("DESTINO_NomTaula"));
    // "PADURE$DRAVIK" gives two origins; an empty or missing option gives an empty list, which
    // selects the short form below.
    const QStringList programes = Opcio(o, U("ProgramasDisponibles")).split(u'$', Qt::SkipEmptyParts);

    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteTitol;
    q.TexteLabelSenseTag = DonaTextIdioma(880) + u' ' + Opcio(o, U("TagTitulo"));
    q.Color = o.ExisteixOpcio(U("ColorTitulo")) ? TColor(Opcio(o, U("ColorTitulo")).toLongLong()) : kColorTitol;
    r << q;

    // One company question per origin, with the program in its name so that the answers don't
    // collide. An index of 0 or more shows it only while that item of the combo is chosen; -1
    // means a single origin, with no combo to depend on.
    const auto preguntaEmpresa = [&](const QString& parPrograma, int parIndex) {
        tZ72DialegDefObjecteFormulari e;
        e.Tipus = tZ72DialegDefTipusObjectePreg;
        e.Name = U("Numero_Empresa_Origen_") + parPrograma;
        e.Tag = ProducteActual() == QLatin1String("WIMBLUX") ? 885 : 882;
        e.TipusPreg = TipusPregEmpresa(parPrograma, desti);
        e.Longitud = 4;
        e.AdmetBuit = true;
        e.ValorPredefinit = QString();
        if (parIndex >= 0) {
            e.FormulaVisible = QStringLiteral("(Programa_Origen.ItemIndex=%1)").arg(parIndex);
            e.TeValidacioEspecial = true;
        }
        return e;
    };
    // The two items answer "0" and "1", in that order, and the first is preselected.
    const auto operacio = [] {
        tZ72DialegDefObjecteFormulari e;
        e.Tipus = tZ72DialegDefTipusObjecteRadioGroup;
        e.Name = U("Operacion");
        e.Tag = 883;
        e.ValorsResultatRadiooCombo = U("0$1");
        e.ItemIndexPredefinitRadiooCombo = 0;
        e.NumeroColumnes = 1;
        e.MostrarMarc = true;
        return e;
    };
    // Follows the same index rule as preguntaEmpresa.
    const auto condicio = [&](const QString& parPrograma, int parIndex) {
        tZ72DialegDefObjecteFormulari e;
        e.Tipus = tZ72DialegDefTipusObjecteEditCondicions;
        e.Name = U("Expresion_Condiciones_") + parPrograma;
        e.Tag = 884;
        const bool propi = parPrograma.compare(desti, Qt::CaseInsensitive) == 0;
        // The destination's own program uses DESTINO_NomTaula; another one needs an option named
        // after it, such as DRAVIK_NomTaula.
        e.TaulesCondicions = propi ? taulaDesti : Opcio(o, parPrograma + U("_NomTaula"));
        e.AdmetBuit = true;
        e.Longitud = 200;
        e.LongitudMaxima = 500;
        if (parIndex >= 0) {
            e.FormulaVisible = QStringLiteral("(Programa_Origen.ItemIndex=%1)").arg(parIndex);
            e.TeValidacioEspecial = true;
        }
        return e;
    };

    // With no list of origins, the only origin is the destination program. It goes in as a
    // constant under the combo's name, so that code reading Programa_Origen works the same in both
    // forms.
    if (programes.isEmpty()) {
        q = tZ72DialegDefObjecteFormulari();
        q.Tipus = tZ72DialegDefTipusObjecteValorConstant;
        q.Name = U("Programa_Origen");
        q.ValorPredefinit = desti;
        r << q << preguntaEmpresa(desti, -1) << operacio() << condicio(desti, -1);
        return r;
    }
    q = tZ72DialegDefObjecteFormulari();
    q.Tipus = tZ72DialegDefTipusObjecteCombo;
    q.Name = U("Programa_Origen");
    // The text holds the label and then the items, all separated by "$". Items and result values
    // come from the same list in the same order, so position i in the combo is index i in the
    // visibility formulas: for "PADURE$DRAVIK", DRAVIK's questions appear with ItemIndex=1.
    q.TexteLabelSenseTag = DonaTextIdioma(881) + u'$' + programes.join(u'$');
    q.ValorsResultatRadiooCombo = programes.join(u'$');
    q.ItemIndexPredefinitRadiooCombo = 0;
    q.TeValidacioEspecial = true;
    r << q;
    // Every origin adds its question, but the formulas leave just the chosen one visible; the
    // conditions below work alike.
    for (int i = 0; i < programes.size(); ++i)
        r << preguntaEmpresa(programes.at(i), i);
    r << operacio();
    for (int i = 0; i < programes.size(); ++i)
        r << condicio(programes.at(i), i);
    return r;
}

bool TZ72IMDAF::NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                         tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes)
{
    // A rejection by the base ends the notification, with the condition tables unchanged.
    if (!tZ72TrarDef::NotificacioCanviPregunta(parControl, parThread, parMissatge, parCanvis, parRespostes))
        return false;
    const QString P = Opcio(parRespostes, U("Programa_Origen"));
    const QString producte = ProducteActual();
    // With no origin chosen, or with the running product as origin, the tables set in
    // DefineixPreguntes stay as they are.
    if (P.isEmpty() || P == producte)
        return true;
    // For these three products a PADURE origin also keeps the tables already defined.
    const bool familia = producte == QLatin1String("BLINTEX") || producte == QLatin1String("QUORVA")
                         || producte == QLatin1String("FYRMOLA");
    if (familia && P == QLatin1String("PADURE"))
        return true;
    const QString nom = parControl ? parControl->objectName() : QString();
    // Only the combo and the chosen origin's two questions matter here; these are the kinds of
    // control that DefineixPreguntes marks with TeValidacioEspecial.
    if (nom != U("Numero_Empresa_Origen_") + P && nom != U("Expresion_Condiciones_") + P && nom != U("Programa_Origen"))
        return true;
    // Conditions are built over the origin company's own tables.
    const QString numero = Opcio(parRespostes, U("Numero_Empresa_Origen_") + P).trimmed().rightJustified(4, u'0');
    // Each table name is followed by character 2 and the company number padded to four digits:
    // company "12" and table "JXSBC" give "JXSBC", character 2, "0012". An empty number becomes
    // "0000".
    QStringList taules;
    for (const QString& t : Opcio(parRespostes, P + U("_NomTaula")).split(u'$', Qt::SkipEmptyParts))
        taules << t + QChar(2) + numero;
    // The change is addressed to a property of the condition question, by its name plus
    // ".TaulesCondicions".
    parCanvis.fPosaValorOpcio(U("Expresion_Condiciones_") + P + U(".TaulesCondicions"), taules.join(u'$'));
    return true;
}

void TZ72IMDAF::ExecutaProces(tZ72ParemetresProces& parParametres)
{
    // This is the call that follows the summary. Without this exit the import would run a second
    // time; clearing the flag lets a later run start afresh.
    if (fResumMostrat) {
        fResumMostrat = false;
        parParametres.Resultat = rp_Ok;
        return;
    }
    parParametres.Resultat = rp_ContinuaPreguntes;
    // Uses the caller's thread data, or else the main thread's; with neither, nothing runs and the
    // form stays open.
    tZ72DadesDeThread* ctx = parParametres.Thread ? parParametres.Thread
                                                  : (ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr);
    if (!ctx)
        return;
    const tZ72ImportacioDadesPeticio peticio = tZ72ImportacioDadesPeticio::DeOpcions(parParametres.Opcions);
    tZ72ImportacioDades_B b(*ctx);

    QProgressDialog progres(QApplication::activeWindow());
    progres.setWindowTitle(DonaTextIdioma(880));
    // A missing or non-numeric option converts to 0, which selects text 93404.
    const int tag = Opcio(parParametres.Opcions, U("TagTituloOperacion")).toInt();
    progres.setLabelText(DonaTextIdioma(tag > 0 ? tag : 93404));
    progres.setRange(0, 100);
    progres.setMinimumDuration(0);
    progres.setWindowModality(Qt::ApplicationModal);
    // By default the box resets and hides on reaching its maximum; it must stay up at 100 until
    // Executa returns, and it is closed explicitly afterwards.
    progres.setAutoClose(false);
    progres.setAutoReset(false);
    // It runs the work by itself: nothing to answer in it.
    progres.setProperty("FinestraProgres", true);
    // Executa runs within this call, so events are pumped here to repaint the box and to receive a
    // click on Cancel before wasCanceled is read. The callback then returns false to tell the
    // worker.
    b.OnProgres = [&progres](int parPercentatge) {
        progres.setValue(parPercentatge);
        QCoreApplication::processEvents();
        return !progres.wasCanceled();
    };
    // Gives the worker the same chance to hear of a cancellation while it waits for a lock,
    // without moving the bar.
    b.OnEsperaBloqueig = [&progres] {
        QCoreApplication::processEvents();
        return !progres.wasCanceled();
    };
    progres.show();
    QCoreApplication::processEvents();
    const tZ72ImportacioDadesResultat r = b.Executa(peticio);
    progres.close();

    parParametres.DialegTitol = 100;
    if (r.Resultat == 2) {
        parParametres.Resultat = rp_ContinuaPreguntes;
        // The worker names the control to correct. Its message is handed over as a text id when
        // there is no detail; otherwise the id is resolved here, so that the detail can go on a
        // second line.
        parParametres.ControlAEnfocar = r.Enfocar;
        parParametres.DialegDescripcio = r.Detall.isEmpty() ? QVariant(r.TextMissatge)
                                                            : QVariant(DonaTextIdioma(r.TextMissatge) + u'\n' + r.Detall);
        return;
    }
    if (r.Resultat == 1) {
        // Nothing was kept: said, and the dialog stays for another try.
        parParametres.Resultat = rp_ContinuaPreguntes;
        parParametres.ControlAEnfocar = U("Numero_Empresa_Origen_") + peticio.ProgramaOrigen;
        parParametres.DialegDescripcio =
            r.Detall.isEmpty() ? DonaTextIdioma(93405) : DonaTextIdioma(93405) + u'\n' + r.Detall;
        return;
    }
    // The summary is said, then the framework calls again and the window closes.
    fResumMostrat = true;
    parParametres.Resultat = rp_ContinuaPreguntes;
    // A Total of 0 has its own text; otherwise "%d" is replaced by the rows written, which need
    // not equal Total. Both cases count as finished, because the flag is already set.
    parParametres.DialegDescripcio = r.Total == 0 ? QVariant(DonaTextIdioma(890))
                                                  : QVariant(DonaTextIdioma(93406).replace(
                                                        U("%d"), QString::number(r.Escrites)));
}

// The options for importing clients into PADURE. PADURE is also an origin but has no entries of
// its own, since its condition question takes the table from DESTINO_NomTaula; DRAVIK needs its
// table, field pairs, key pair and filter.
tZ72Opcions OpcionsImportacioClients()
{
    tZ72Opcions o;
    o.fPosaValorOpcio(U("TagTitulo"), QStringLiteral("clientes"));
    o.fPosaValorOpcio(U("TagTituloOperacion"), 93404);
    o.fPosaValorOpcio(U("ProgramasDisponibles"), U("PADURE$DRAVIK"));
    o.fPosaValorOpcio(U("DESTINO_Programa"), U("PADURE"));
    o.fPosaValorOpcio(U("DESTINO_NomTaula"), U("KDCLI"));
    o.fPosaValorOpcio(U("DRAVIK_NomTaula"), U("JXSBC"));
    // Each pair is the destination field and then the origin field. S_CONCEPTO appears twice, as
    // the source of both C_EMPRESA and C_NOM_FIS.
    o.fPosaValorOpcio(U("DRAVIK_CorrespondenciaCampos"),
                      U("C_EMPRESA|S_CONCEPTO, C_NOM_FIS|S_CONCEPTO, C_NIF|S_NIF, C_DOMICIL|S_DOMICIL, "
                        "C_LOCALID|S_POBLAC, C_CODPAIS|S_CODPAIS, C_PAIS|S_PAIS, C_TELEFONO|S_TELEFONO, "
                        "C_TELEFAX|S_FAX, C_PERSONA|S_CONTACTO, C_E_MAIL|S_E_MAIL, C_IDIOMA|S_IDIOMA"));
    o.fPosaValorOpcio(U("DRAVIK_CorrespondenciaCampoClave"), U("C_SUBCTA|S_NUMERO"));
    // Both limits are included: account 43099999 is taken and 43100000 is not.
    o.fPosaValorOpcio(U("DRAVIK_Filtro"), U("(S_NUMERO>=43000000) AND (S_NUMERO<=43099999)"));
    return o;
}

int MostraImportacioTaula(int parOperacio, int parAjuda, tZ72Opcions parOpcions)
{
    // The options come by value, so adding the caption does not alter the caller's copy.
    parOpcions.fPosaValorOpcio(U("CaptionVentana"), TextIdiomaOReserva(93403, QStringLiteral("Importar de otra empresa")));
    return MostraTractamentAmbOpcions(ClasseTractament<TZ72IMDAF>(), parOperacio, parAjuda, parOpcions);
}

int MostraImportacioClients()
{
    return MostraImportacioTaula(21014, 1365, OpcionsImportacioClients());
}
