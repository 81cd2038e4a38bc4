#pragma once
// A test company with a small table of its own and a company name, for the duplicates; rows to
// fill it and torn pages to damage its file with.
#include "EmpresaProva.h"
#include "Z72.Core.ServeisFirebird.h"

#include <QFile>
#include <QtEndian>

#include <sys/file.h>

namespace empresaprova {

class EmpresaAmbTaulaDuplicat : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (HasFatalFailure())
            return;
        Executa(QStringLiteral("CREATE TABLE KDZDUP (R_ID INTEGER NOT NULL PRIMARY KEY, T_TEXT VARCHAR(40))"));
        Executa(QStringLiteral("INSERT INTO KDZDUP VALUES (1, 'ABANS')"));
        context.SetNomEmpresa(QStringLiteral("BAR SOL"));
        fBD = Empresa().Param(QStringLiteral("Database"));
    }
    // The company database's file (also while the company is closed).
    const QString& BD() const { return fBD; }
    // Rows enough for a few dozen data pages: ids 2..n+1 after the fixture's row 1.
    void Omple(int parFiles)
    {
        Executa(QStringLiteral("INSERT INTO KDZDUP SELECT FIRST %1 1 + ROW_NUMBER() OVER (), "
                               "'FILA NUMERO ' || ROW_NUMBER() OVER () FROM RDB$TYPES A CROSS JOIN RDB$TYPES B")
                    .arg(parFiles));
        ASSERT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDZDUP")).toInt(), parFiles + 1);
    }
    // Makes parQuantes data pages of KDZDUP unreadable in the (closed) company file: their first
    // line ranures point past the page's end, as a torn write leaves them. Page size and the
    // table's id are read while the company is open.
    void DanyaPagines(int parQuantes)
    {
        const int mida = Valor(QStringLiteral("SELECT MON$PAGE_SIZE FROM MON$DATABASE")).toInt();
        const int relacio =
            Valor(QStringLiteral("SELECT RDB$RELATION_ID FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'KDZDUP'")).toInt();
        const QString bd = BD();
        dal::FirebirdService servei = dal::FirebirdService::ForConnection(Empresa());
        context.TancaBDEmpresa();
        // The file is sound before it is damaged, and a run that needs the database alone proves
        // that nothing else has it open.
        ASSERT_TRUE(servei.Validate(bd)) << servei.LastError().message.toStdString();
        QFile f(bd);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The embedded engine holds a lock on the file while it has the database open (shared by
        // the processes of the shared engine, exclusive otherwise) and lets go when the last
        // attachment (the service's included) has detached: the damage is written under an
        // exclusive lock, so nothing can be writing the file meanwhile.
        ASSERT_EQ(::flock(f.handle(), LOCK_EX | LOCK_NB), 0) << "the engine still holds the company file";
        const QByteArray tot = f.readAll();
        QList<qint64> dades;
        for (qint64 p = 0; (p + 1) * mida <= tot.size(); ++p) {
            const uchar* pag = reinterpret_cast<const uchar*>(tot.constData() + p * mida);
            if (pag[0] == 5 && qFromLittleEndian<quint16>(pag + 20) == relacio)  // a data page of the table
                dades << p;
        }
        ASSERT_GE(dades.size(), parQuantes * 3) << "too few data pages to damage";
        for (int i = 1; i <= parQuantes; ++i) {
            QByteArray ranures;
            for (int s = 0; s < 10; ++s) {
                uchar slot[4];
                qToLittleEndian<quint16>(quint16(mida - 100), slot);
                qToLittleEndian<quint16>(900, slot + 2);
                ranures.append(reinterpret_cast<const char*>(slot), 4);
            }
            const qint64 pagina = dades.at(i * dades.size() / (parQuantes + 1));
            ASSERT_TRUE(f.seek(pagina * mida + 24));
            ASSERT_EQ(f.write(ranures), ranures.size());
            // Where they point, zeros: no record header there sends the engine to another page.
            ASSERT_TRUE(f.seek(pagina * mida + mida - 100));
            ASSERT_EQ(f.write(QByteArray(100, '\0')), 100);
            fDanyades << QPair<qint64, int>(pagina * mida, mida);
        }
        f.close();
    }
    // The damaged pages as a file holds them now.
    QByteArray PaginesDanyades(const QString& parFitxer) const
    {
        QFile f(parFitxer);
        QByteArray b;
        if (f.open(QIODevice::ReadOnly))
            for (const auto& [lloc, mida] : fDanyades)
                if (f.seek(lloc))
                    b += f.read(mida);
        return b;
    }

private:
    QString fBD;
    QList<QPair<qint64, int>> fDanyades;
};

}  // namespace empresaprova
