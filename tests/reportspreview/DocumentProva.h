#pragma once
// A report document of a chosen number of pages over a local SQL table (in memory, or in a database file
// that another thread can open again), for the preview's tests: one row a page, printing "Línea n", the number n × 1234 with thousands separators and, when asked, a print-time
// question; a hint hook that links every row's name to table 7 with key "K<n>".
#include "Llistats.Motor.Document.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Util.Exception.h"

#include <memory>

struct DocumentProva {
    LocalConnection lc;
    std::unique_ptr<dal::Connection> fitxer;  // the database file's connection, when the rows are in one
    tLLDocument doc;
    tLLInforme* inf = nullptr;
    tLLFormula* pregunta = nullptr;

    // parPreguntes: a question on every page whose number is in that list (by a second detail band).
    // parFitxer: the rows go to that SQLite database file instead of memory.
    explicit DocumentProva(int parPlanes, bool parPreguntes = false, const QString& parSql = QString(), const QString& parFitxer = QString()) {
        if (!parFitxer.isEmpty()) {
            fitxer = std::make_unique<dal::Connection>();
            fitxer->Params() = QStringList{QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + parFitxer};
            if (!fitxer->Open()) throw Exception(fitxer->LastError().message);
        }
        dal::Connection& c = Connexio();
        dal::Query(c, QStringLiteral("CREATE TABLE LINIES (N INTEGER, NOM VARCHAR(40), PREG INTEGER)")).Exec();
        dal::Query(c, QStringLiteral("BEGIN")).Exec();
        for (int i = 1; i <= parPlanes; ++i)
            dal::Query(c, QStringLiteral("INSERT INTO LINIES VALUES (%1, 'Línea %1', %2)").arg(i).arg(i == 1 || i == 3 ? 1 : 0))
                .Exec();
        dal::Query(c, QStringLiteral("COMMIT")).Exec();
        inf = doc.Crea<tLLInforme>();
        inf->SQL = parSql.isEmpty() ? QStringLiteral("SELECT N, NOM, N * 1234 AS IMPORT, PREG FROM LINIES ORDER BY N") : parSql;
        inf->Papel.Tipo = tLLTP_DINA4;
        tLLBanda* det = inf->Bandas->fGetBanda(0);
        // One row fills a page.
        det->HeightCm = 20;
        Formula(det, QStringLiteral("NOM"), tLLtcpCaracter, 1, 4);
        auto* imp = Formula(det, QStringLiteral("IMPORT"), tLLtcpNumerico, 6, 4);
        imp->Decimales = 0;
        if (parPreguntes) {
            // The questions print in a band of their own, only on pages whose row asks.
            tLLBanda* b = inf->Bandas->Afegeix();
            b->TipoBanda = tLLTB_Detalle;
            b->HeightCm = 5;
            pregunta = Formula(b, QStringLiteral("'resp'"), tLLtcpCaracter, 1, 4);
            pregunta->PreguntarAlImprimir = true;
            pregunta->FormulaCondicionImpresion = QStringLiteral("PREG = 1");
            auto* segona = Formula(b, QStringLiteral("'dos'"), tLLtcpCaracter, 6, 4);
            segona->PreguntarAlImprimir = true;
            segona->FormulaCondicionImpresion = QStringLiteral("(PREG = 1) AND (N = 1)");
        }
    }
    static tLLFormula* Formula(tLLBanda* b, const QString& f, tLLTipoCampoFormula t, double left, double ample) {
        auto* x = b->Crea<tLLFormula>();
        x->Formula = f;
        x->TipoCampo = t;
        x->LeftCm = left;
        x->WidthCm = ample;
        x->HeightCm = 0.6;
        x->AnchuraAlExportar = 10;
        return x;
    }
    dal::Connection& Connexio() { return fitxer ? *fitxer : lc.Connection(); }
    bool Inicia(const tZ72Opcions& o = tZ72Opcions()) { return doc.InicialitzaImprimir(&Connexio(), o, tLLTDIPreview, static_cast<tLLImpressora*>(nullptr)); }
};
