#pragma once
// A benchmark's bulk fill of one table with what the fill does not need switched off and put
// back once it is done: the table's triggers, its foreign keys and its secondary indices. Each
// row then costs the row alone; the indices are built again by one sort each, and the foreign
// keys come back as they were (Firebird: the constraint added again; MariaDB: added without
// checking the rows, as a load with foreign_key_checks off does). Header only: the programs that
// use it link the data layer.
#include "Z72.Core.Data.h"

#include <QRegularExpression>
#include <QStringList>

namespace omplerapid {

class Taula {
public:
    // Switches off what the fill of parTaula does not need; parTriggers false keeps its triggers
    // (a fill that needs what they post). Error() tells why not, when something was refused.
    Taula(dal::Connection& parConnexio, const QString& parTaula, bool parTriggers = true)
        : fC(parConnexio), fTaula(parTaula.toUpper()), fMySQL(parConnexio.engine() == dal::Engine::MySQL)
    {
        if (fMySQL)
            ApagaMySQL(parTriggers);
        else
            ApagaFirebird(parTriggers);
    }
    ~Taula() { Restaura(); }
    Taula(const Taula&) = delete;
    Taula& operator=(const Taula&) = delete;

    // Puts back what was switched off; empty when all of it came back, else the first error.
    QString Restaura()
    {
        if (fRestaurat)
            return fError;
        fRestaurat = true;
        for (const QString& s : std::as_const(fRestaura))
            if (!Executa(s))
                break;
        return fError;
    }
    const QString& Error() const { return fError; }

private:
    bool Executa(const QString& parSQL)
    {
        if (fC.ExecSQL(parSQL) && (fC.AutoCommit() || fC.Commit()))
            return true;
        if (fError.isEmpty())
            fError = parSQL.left(100) + QStringLiteral(": ") + fC.LastError().message;
        fC.Rollback();
        return false;
    }
    QStringList Llista(const QString& parSQL, int parColumnes = 1)
    {
        QStringList r;
        dal::Query q(fC, parSQL);
        q.SetParam(QStringLiteral("T"), fTaula);
        if (!q.Open()) {
            if (fError.isEmpty())
                fError = q.LastError().message;
            return r;
        }
        for (; !q.Eof(); q.Next())
            for (int i = 0; i < parColumnes; ++i)
                r << q.Value(i).toString().trimmed();
        q.Close();
        if (!fC.AutoCommit())
            fC.Commit();
        return r;
    }

    void ApagaFirebird(bool parTriggers)
    {
        if (parTriggers)
            for (const QString& t : Llista(QStringLiteral("SELECT RDB$TRIGGER_NAME FROM RDB$TRIGGERS WHERE RDB$RELATION_NAME=:T "
                                                          "AND COALESCE(RDB$SYSTEM_FLAG,0)=0 AND COALESCE(RDB$TRIGGER_INACTIVE,0)=0")))
                if (Executa(QStringLiteral("ALTER TRIGGER %1 INACTIVE").arg(t)))
                    fRestaura << QStringLiteral("ALTER TRIGGER %1 ACTIVE").arg(t);
        // The foreign keys, column by column in order: name, column, referenced table and column, rules.
        const QStringList fk = Llista(
            QStringLiteral("SELECT RC.RDB$CONSTRAINT_NAME, S.RDB$FIELD_NAME, RI.RDB$RELATION_NAME, RS.RDB$FIELD_NAME, "
                           "REF.RDB$UPDATE_RULE, REF.RDB$DELETE_RULE FROM RDB$RELATION_CONSTRAINTS RC "
                           "JOIN RDB$INDICES I ON I.RDB$INDEX_NAME=RC.RDB$INDEX_NAME "
                           "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME=I.RDB$INDEX_NAME "
                           "JOIN RDB$INDICES RI ON RI.RDB$INDEX_NAME=I.RDB$FOREIGN_KEY "
                           "JOIN RDB$INDEX_SEGMENTS RS ON RS.RDB$INDEX_NAME=RI.RDB$INDEX_NAME AND RS.RDB$FIELD_POSITION=S.RDB$FIELD_POSITION "
                           "JOIN RDB$REF_CONSTRAINTS REF ON REF.RDB$CONSTRAINT_NAME=RC.RDB$CONSTRAINT_NAME "
                           "WHERE RC.RDB$RELATION_NAME=:T AND RC.RDB$CONSTRAINT_TYPE='FOREIGN KEY' "
                           "ORDER BY RC.RDB$CONSTRAINT_NAME, S.RDB$FIELD_POSITION"),
            6);
        struct Clau {
            QString nom, taula, update, esborra;
            QStringList camps, referits;
        };
        QList<Clau> claus;
        for (int i = 0; i + 5 < fk.size(); i += 6) {
            if (claus.isEmpty() || claus.last().nom != fk.at(i))
                claus.append({fk.at(i), fk.at(i + 2), fk.at(i + 4), fk.at(i + 5), {}, {}});
            claus.last().camps << fk.at(i + 1);
            claus.last().referits << fk.at(i + 3);
        }
        const auto regla = [](const QString& parQuan, const QString& parRegla) {
            return parRegla.isEmpty() || parRegla == QLatin1String("RESTRICT") ? QString() : QStringLiteral(" ON %1 %2").arg(parQuan, parRegla);
        };
        QStringList afegeix;
        for (const Clau& k : std::as_const(claus))
            if (Executa(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(fTaula, k.nom)))
                afegeix << QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 FOREIGN KEY (%3) REFERENCES %4 (%5)")
                                   .arg(fTaula, k.nom, k.camps.join(u','), k.taula, k.referits.join(u',')) +
                               regla(QStringLiteral("UPDATE"), k.update) + regla(QStringLiteral("DELETE"), k.esborra);
        // The table's own indices (not a constraint's).
        for (const QString& x : Llista(QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$INDICES I WHERE RDB$RELATION_NAME=:T "
                                                      "AND COALESCE(RDB$INDEX_INACTIVE,0)=0 AND COALESCE(RDB$SYSTEM_FLAG,0)=0 "
                                                      "AND NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS C "
                                                      "WHERE C.RDB$INDEX_NAME=I.RDB$INDEX_NAME)")))
            if (Executa(QStringLiteral("ALTER INDEX %1 INACTIVE").arg(x)))
                fRestaura << QStringLiteral("ALTER INDEX %1 ACTIVE").arg(x);
        fRestaura << afegeix;
    }

    void ApagaMySQL(bool parTriggers)
    {
        if (parTriggers)
            for (const QString& t : Llista(QStringLiteral("SELECT TRIGGER_NAME FROM information_schema.TRIGGERS "
                                                          "WHERE TRIGGER_SCHEMA=DATABASE() AND EVENT_OBJECT_TABLE=:T"))) {
                QString text;
                {
                    dal::Query q(fC, QStringLiteral("SHOW CREATE TRIGGER ") + dal::QuoteMySqlIdentifier(t));
                    if (q.Open() && !q.Eof())
                        text = q.Value(2).toString();
                }
                if (!text.isEmpty() && Executa(QStringLiteral("DROP TRIGGER ") + dal::QuoteMySqlIdentifier(t)))
                    fRestaura << text;
            }
        QString creacio;
        {
            dal::Query q(fC, QStringLiteral("SHOW CREATE TABLE ") + dal::QuoteMySqlIdentifier(fTaula));
            if (q.Open() && !q.Eof())
                creacio = q.Value(1).toString();
        }
        // Lines "  KEY `x` (...)," and "  CONSTRAINT `y` FOREIGN KEY (...) REFERENCES ...,".
        static const QRegularExpression clau(QStringLiteral("^\\s*KEY\\s+(`[^`]+`).*?,?$"));
        static const QRegularExpression forana(QStringLiteral("^\\s*CONSTRAINT\\s+(`[^`]+`)\\s+FOREIGN KEY.*?,?$"));
        QStringList treuClaus, posaClaus, treuFK, posaFK;
        for (QString linia : creacio.split(u'\n')) {
            linia = linia.trimmed();
            if (linia.endsWith(u','))
                linia.chop(1);
            if (const auto m = clau.match(linia); m.hasMatch()) {
                treuClaus << QStringLiteral("DROP KEY ") + m.captured(1);
                posaClaus << QStringLiteral("ADD ") + linia;
            } else if (const auto f = forana.match(linia); f.hasMatch()) {
                treuFK << QStringLiteral("DROP FOREIGN KEY ") + f.captured(1);
                posaFK << QStringLiteral("ADD ") + linia;
            }
        }
        const QString alter = QStringLiteral("ALTER TABLE ") + dal::QuoteMySqlIdentifier(fTaula) + u' ';
        QStringList despres;
        if (!treuFK.isEmpty() && Executa(alter + treuFK.join(QStringLiteral(", "))))
            despres << QStringLiteral("SET foreign_key_checks=0") << alter + posaFK.join(QStringLiteral(", "))
                    << QStringLiteral("SET foreign_key_checks=1");
        if (!treuClaus.isEmpty() && Executa(alter + treuClaus.join(QStringLiteral(", "))))
            fRestaura.prepend(alter + posaClaus.join(QStringLiteral(", ")));
        fRestaura << despres;
    }

    dal::Connection& fC;
    const QString fTaula;
    const bool fMySQL;
    QStringList fRestaura;
    QString fError;
    bool fRestaurat = false;
};

}  // namespace omplerapid
