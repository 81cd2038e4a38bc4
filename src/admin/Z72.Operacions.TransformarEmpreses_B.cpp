/*
 * Takes the company list from the database context, opens each company that passes the filters on
 * its own connection, runs the context's upgrade on it and sorts the outcome into Tractades or the
 * returned list of failures. A standard exception while opening or upgrading one company counts as
 * its failure and the loop goes on; a failed listing ends the run early. The two text functions
 * turn the company under way and the returned failures into messages for the user.
 */
#include "Z72.Operacions.TransformarEmpreses_B.h"

#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Marcadors.h"

namespace {

// Brings years and numbers to one width so they can be compared as text: " 12" gives "0012" and an
// empty text "0000". Longer texts are not cut.
QString Quatre(const QString& parText) { return parText.trimmed().rightJustified(4, u'0'); }

}  // namespace

tZ72TransformarEmpreses_B::tZ72TransformarEmpreses_B(tZ72GLOB& parGlob) : fGlob(parGlob) {}

QList<tZ72EmpresaNoTransformada> tZ72TransformarEmpreses_B::Executa(QString* parError)
{
    QList<tZ72EmpresaNoTransformada> fallides;
    // Cleared before the listing, so a run that fails there leaves no results of an earlier run
    // behind.
    Tractades.clear();
    tZ72DadesDeThread& ctx = *fGlob.ThreadPrincipal;
    QStringList llista;
    try {
        if (!ctx.ConnexioComu().Connected())
            ctx.ObraBDComu();
        llista = ctx.DonaLlistaEmpreses(ctx.Identitat().Programa2, QString());
    } catch (const Exception& e) {
        if (parError)
            *parError = e.message();
        return fallides;
    } catch (const std::exception& e) {
        if (parError)
            *parError = QString::fromLocal8Bit(e.what());
        return fallides;
    }
    // With no company open neither filter in the loop applies, so companies of every year are
    // processed even when AltresExercicis is false.
    const bool hiHaOberta = ctx.ConnexioEmpresa().Connected() && !ctx.Exercici().trimmed().isEmpty();
    const QString exerciciObert = hiHaOberta ? Quatre(ctx.Exercici()) : QString();
    const QString numeroObert = hiHaOberta ? Quatre(ctx.NumEmpresa()) : QString();
    for (int i = 0; i < llista.size(); ++i) {
        const QStringList parts = llista.at(i).split(QChar(1));
        if (parts.size() < 2)
            continue;
        const QString exercici = Quatre(parts.at(0));
        const QString numero = Quatre(parts.at(1));
        if (hiHaOberta && exercici == exerciciObert && numero == numeroObert)
            continue;
        if (hiHaOberta && !AltresExercicis && exercici != exerciciObert)
            continue;
        // The position counts list entries, skipped ones included, so it can jump: if entry 2 is
        // the open company, the calls report 1, then 3.
        if (OnProgres)
            OnProgres(i + 1, int(llista.size()), exercici, numero);
        dal::Connection connexio;
        bool oberta = false;
        try {
            oberta = ctx.ObraBDEmpresaDeterminada(ctx.Identitat().Programa2, exercici, numero, connexio)
                     && connexio.Connected();
        } catch (const std::exception&) {
            oberta = false;
        }
        if (!oberta) {
            fallides.append({exercici, numero, true});
            continue;
        }
        // The framework's upgrade: the version read, the product's upgrade chain when older, a
        // newer or unreadable version refused; no question is asked.
        tZ72VerDades_ResultatTransformacio resultat = tZ72Transf_NoTransformades;
        try {
            resultat = ctx.TransformaDadesAVersioActualSiCal(connexio, ctx.IPServidor, exercici, numero, false);
        } catch (const std::exception&) {
            resultat = tZ72Transf_NoTransformades;
        }
        // A company that was already current counts as a success, just like one upgraded now.
        const bool ok = resultat == tZ72Transf_OkNoCalTransformar || resultat == tZ72Transf_OkTransformades;
        // Reached after a caught upgrade exception too, so the connection is closed before the
        // next company whatever the result.
        connexio.Close();
        if (ok)
            Tractades << exercici + QChar(1) + numero;
        else
            fallides.append({exercici, numero, false});
    }
    return fallides;
}

QString TextTransformantEmpresa(const QString& parNumEmpresa, const QString& parExercici)
{
    // The conversion to int drops the padding, so "0012" is shown as 12.
    return OmpleMarcadors(DonaTextIdioma(1283),
                          {QString::number(parNumEmpresa.toInt()), QString::number(parExercici.toInt())});
}

QString TextEmpresesNoTransformades(const QList<tZ72EmpresaNoTransformada>& parFallides)
{
    QString text = DonaTextIdioma(1287) + u'\n';
    for (const tZ72EmpresaNoTransformada& f : parFallides) {
        text += OmpleMarcadors(DonaTextIdioma(1288),
                               {QString::number(f.NumEmpresa.toInt()), QString::number(f.Exercici.toInt())});
        if (f.NoOberta)
            text += QStringLiteral(" (") + DonaTextIdioma(93412) + u')';
        text += u'\n';
    }
    return text;
}
