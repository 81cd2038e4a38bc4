#pragma once
#include <QList>
#include <QObject>
#include <QString>

// One cached user: code and name.
struct tZ72CacheUsuari {
    QString Clau;
    QString Nom;
};
using tZ72LlistaCacheUsuaris = QList<tZ72CacheUsuari>;

// The users' names by code, read once for a window that shows who did what.
struct tZ72CacheUsuaris {
    tZ72LlistaCacheUsuaris Llista;
    // The name of the first user whose code equals parCodiUsuari exactly (case counts); false
    // with an empty name when there is none.
    bool BuscaUsuari(const QString& parCodiUsuari, QString& parNomUsuari) const;
    // What a window shows for a user: the name of user parCodiUsuari (codes compared without
    // surrounding blanks), or the code itself when no user has it or its name is blank. An empty
    // cache is filled from the common database first; when that cannot be read, the code.
    QString NomOCodi(const QString& parCodiUsuari);
};

// The data half of an MDI child: owns the window's tables, opens them on a company and closes
// them before the company goes.
class tZ72FillaMDIF_B : public QObject {
    Q_OBJECT
public:
    explicit tZ72FillaMDIF_B(QObject* aOwner = nullptr) : QObject(aOwner) {}

    virtual void ObraTaules() = 0;
    virtual void TancaTaules() = 0;

    // Fills the cache with every user of the common database (USUARIOS), in table order.
    static void CarregaCacheUsuaris(tZ72CacheUsuaris& parCacheUsuaris);
};
