/*
 * Collects a company's current number and its new one, and passes them to
 * tZ72CanviNumeroEmpresa_B, which does the change. A result of 0 ends the process with rp_Ok; any
 * other keeps the form open with the worker's message and the focus on the control it names.
 */
#include "Z72.Tractaments.CanviNumeroEmpresa.h"

#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Tractaments.CanviNumeroEmpresa_B.h"

tZ72TractamentCanviNumeroEmpresa::tZ72TractamentCanviNumeroEmpresa(QObject* aOwner) : tZ72TrarDef(aOwner)
{
    setObjectName(QStringLiteral("Z72TractamentCanviNumeroEmpresa"));
}

tZ72LisrDefArrayObjecteFormulari tZ72TractamentCanviNumeroEmpresa::DefineixPreguntes(tZ72DadesDeThread*)
{
    tZ72LisrDefArrayObjecteFormulari r;
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteTitol;
    q.Tag = 1171;
    q.Color = 0xEA7500;
    r << q;
    q = tZ72DialegDefObjecteFormulari();
    q.Tipus = tZ72DialegDefTipusObjecteMarc;
    // Matches the two questions that are added after the frame.
    q.LiniesDinsMarc = 2;
    r << q;
    q = tZ72DialegDefObjecteFormulari();
    q.Tipus = tZ72DialegDefTipusObjectePreg;
    q.Name = QStringLiteral("Numero_Actual");
    q.Tag = 1172;
    q.TipusPreg = tZ72PregEmpresa;
    q.Longitud = 4;
    // An empty answer is let through by the form, here and in the new number, so the worker can
    // receive empty texts.
    q.AdmetBuit = true;
    r << q;
    q = tZ72DialegDefObjecteFormulari();
    q.Tipus = tZ72DialegDefTipusObjectePreg;
    q.Name = QStringLiteral("Nuevo_Numero");
    q.Tag = 1173;
    q.TipusPreg = tZ72PregEmpresaSenseMostrarDescripcio;
    q.Longitud = 4;
    q.LongitudMaxima = 4;
    q.AdmetBuit = true;
    r << q;
    return r;
}

void tZ72TractamentCanviNumeroEmpresa::ExecutaProces(tZ72ParemetresProces& p)
{
    // Reads an answer as text; a missing or null one becomes an empty string.
    const auto text = [&p](const char* nom) {
        const QVariant v = p.Opcions.fBuscaValorOpcio(QString::fromLatin1(nom));
        return v.isNull() || EsVariantNull(v) ? QString() : v.toString();
    };
    tZ72CanviNumeroEmpresa_B b(GLOB());
    // Besides the number, the current company's question supplies its fiscal year and description,
    // read under the question's name plus a suffix. The new number is passed alone.
    const tZ72CanviNumeroEmpresaResultat r =
        b.Executa(text("Numero_Actual"), text("Numero_Actual.ejercicio"), text("Numero_Actual.TextoDescripcion"),
                  text("Nuevo_Numero"));
    if (r.Resultat == 0) {
        p.Resultat = rp_Ok;
        return;
    }
    p.Resultat = rp_ContinuaPreguntes;
    p.DialegTitol = 100;
    p.DialegDescripcio = r.TextMissatge;
    p.ControlAEnfocar = r.Enfocar;
}

int MostraCanviNumeroEmpresa()
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("CaptionVentana"), TextIdiomaOReserva(1034, QStringLiteral("Cambiar Número de Empresa")));
    return MostraTractamentAmbOpcions(ClasseTractament<tZ72TractamentCanviNumeroEmpresa>(), 1034, 16250, o);
}
