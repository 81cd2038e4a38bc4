/*
 * Asks which prices to recalculate from the recipes and over how many levels, and runs the update.
 * DefineixPreguntes builds the questions and passes the caller's constants back among them, so
 * that ExecutaProces can tell a call for one article from a call for the whole file. For one
 * article the process ends without touching data; otherwise it checks the level, finds a thread
 * and hands over to ActualitzaPreusEscandalls. Each failure returns to the questions with a
 * message.
 */
#include "KD.Operacions.Escandalls.ActualitzacioPreus.h"

#include "KD.Escandalls.Calcul.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"

namespace {

// The process's own thread wins, and the main thread is the reserve. The result is null when
// neither exists, so the caller has to test it.
tZ72DadesDeThread* Context(tZ72DadesDeThread* parThread)
{
    if (parThread)
        return parThread;
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

QString Opcio(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(QLatin1String(nom)).toString(); }

}  // namespace

bool RespostaMarcada(const QVariant& parValor)
{
    // Answers come as a boolean or as text. After trimming and upper-casing, "S", "1" and "TRUE"
    // count as checked, so " true " does too, while "N" or an empty text does not.
    if (parValor.typeId() == QMetaType::Bool)
        return parValor.toBool();
    const QString t = parValor.toString().trimmed().toUpper();
    return t == QLatin1String("S") || t == QLatin1String("1") || t == QLatin1String("TRUE");
}

TKDESAPF::TKDESAPF(QObject* aOwner) : tZ72TrarDef(aOwner)
{
    setObjectName(QStringLiteral("KDESAPF"));
}

tZ72LisrDefArrayObjecteFormulari TKDESAPF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    return DefineixPreguntes(parThread, tZ72Opcions());
}

tZ72LisrDefArrayObjecteFormulari TKDESAPF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions& parOpcionsConstants)
{
    const QString article = Opcio(parOpcionsConstants, "Codigo_Articulo");

    tZ72DialegDefObjecteFormulari titol;
    titol.Tipus = tZ72DialegDefTipusObjecteTitol;
    titol.Tag = 34600;
    titol.Color = 16512;

    tZ72DialegDefObjecteFormulari compra;
    compra.Tipus = tZ72DialegDefTipusObjecteCheckBox;
    compra.Name = QStringLiteral("Precio_Compra");
    compra.Tag = 34601;
    compra.CheckBoxValorPredefinitNoChecked = true;
    compra.GuardarAConfiguracio = tZ72tc_Si_Empresa_Usuari;

    tZ72DialegDefObjecteFormulari venda;
    venda.Tipus = tZ72DialegDefTipusObjecteCheckBox;
    venda.Name = QStringLiteral("Precios_Venta");
    venda.Tag = 34602;
    venda.CoordenadaX = 303;
    venda.JuntAmbObjecteAnterior = true;
    venda.CheckBoxValorPredefinitNoChecked = false;
    venda.GuardarAConfiguracio = tZ72tc_Si_Empresa_Usuari;

    tZ72DialegDefObjecteFormulari nivell;
    nivell.Tipus = tZ72DialegDefTipusObjecteEdit;
    nivell.Name = QStringLiteral("Nivel");
    nivell.Tag = 34603;
    nivell.TipusEdit = tNumericPositiu;
    nivell.Longitud = 1;
    nivell.Minim = 2;
    nivell.Maxim = NivellsMaximsEscandall;
    nivell.ValorPredefinit = 2;
    nivell.GuardarAConfiguracio = tZ72tc_Si_Empresa_Usuari;
    // "1=2" is never true, so the level is hidden when the dialog serves one article.
    // ExecutaProces returns before reading the level in that case.
    nivell.FormulaVisible = article.trimmed().isEmpty() ? QStringLiteral("1=1") : QStringLiteral("1=2");

    // Copies one of the caller's options into a constant question of the same name. Without the
    // copy of Codigo_Articulo, ExecutaProces would take a call for one article as a call for them
    // all.
    auto constant = [&](const char* nom) {
        tZ72DialegDefObjecteFormulari c;
        c.Tipus = tZ72DialegDefTipusObjecteValorConstant;
        c.Name = QLatin1String(nom);
        c.ValorPredefinit = Opcio(parOpcionsConstants, nom);
        return c;
    };
    return {titol, compra, venda, nivell, constant("Codigo_Articulo"), constant("Diferente_Precio_Compra"),
            constant("Diferente_Precios_Venta")};
}

void TKDESAPF::ExecutaProces(tZ72ParemetresProces& parParametres)
{
    // Starting from "continue with the questions" lets each early return below keep the dialog
    // open; only the two successful paths set rp_Ok.
    parParametres.Resultat = rp_ContinuaPreguntes;
    // For one article the recipe window recalculates it with the answers.
    if (!Opcio(parParametres.Opcions, "Codigo_Articulo").trimmed().isEmpty()) {
        parParametres.Resultat = rp_Ok;
        return;
    }
    bool ok = false;
    const int nivell = Opcio(parParametres.Opcions, "Nivel").trimmed().toInt(&ok);
    // Both a text that is not a number and a level of 0 or 1 are refused, and the focus goes to
    // the level question.
    if (!ok || nivell < 2) {
        parParametres.ControlAEnfocar = QStringLiteral("Nivel");
        parParametres.DialegTitol = 100;
        parParametres.DialegDescripcio = TextNivellMinim;
        return;
    }
    tKDActualitzacioPreusEscandalls opcions;
    opcions.PreuCompra = RespostaMarcada(parParametres.Opcions.fBuscaValorOpcio(QStringLiteral("Precio_Compra")));
    opcions.PreusVenda = RespostaMarcada(parParametres.Opcions.fBuscaValorOpcio(QStringLiteral("Precios_Venta")));
    // The upper limit is applied again here, so a larger answer is cut to NivellsMaximsEscandall
    // instead of being refused.
    opcions.Nivells = std::min(nivell, NivellsMaximsEscandall);
    tZ72DadesDeThread* ctx = Context(parParametres.Thread);
    if (!ctx) {
        parParametres.DialegTitol = 100;
        parParametres.DialegDescripcio = TextActualitzacioFallida;
        return;
    }
    const tKDResultatActualitzacioPreus r = ActualitzaPreusEscandalls(ctx->ConnexioEmpresa(), ctx, opcions);
    if (!r.Correcte) {
        // Nothing was kept: say so and why, and stay on the questions.
        parParametres.DialegTitol = 100;
        parParametres.DialegDescripcio =
            TextIdiomaOReserva(TextActualitzacioFallida, QStringLiteral("No se han podido actualizar los precios.")) +
            QStringLiteral("\n") + r.Error;
        return;
    }
    parParametres.Resultat = rp_Ok;
}
