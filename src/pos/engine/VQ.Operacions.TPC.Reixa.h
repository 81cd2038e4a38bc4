#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The cell operations the sale document reads and writes its lines through. The sale windows
// implement it on their string grid; tVQReixaMemoria keeps the cells in memory. Rows and
// columns count from 0; a cell outside the grid reads empty and a write outside is ignored.
class tVQReixaTPV {
public:
    virtual ~tVQReixaTPV() = default;
    virtual QString fGetCells(int parCol, int parRow) const = 0;
    virtual void fSetCells(int parCol, int parRow, const QString& parText) = 0;
    virtual int GetRowCount() const = 0;
    // Rows are added or removed at the end.
    virtual void SetRowCount(int parRows) = 0;
    virtual int GetColCount() const = 0;
    virtual void SetColCount(int parCols) = 0;
    virtual int GetRow() const = 0;
    virtual void SetRow(int parRow) = 0;
    virtual int GetCol() const = 0;
    virtual void SetCol(int parCol) = 0;
    // A blank row before parRow (at the end when parRow is the row count).
    virtual void InsertaFila(int parRow) = 0;
    virtual void EsborraFiles(int parPrimera, int parUltima) = 0;
    virtual void Repaint() {}
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}

    bool EstaFilaBuida(int parRow) const;
    bool EstaReixaBuida() const;
};

// A grid held in memory: what the engine uses without a window, and what tests drive.
class tVQReixaMemoria : public tVQReixaTPV {
public:
    explicit tVQReixaMemoria(int parCols = 0, int parRows = 0);
    QString fGetCells(int parCol, int parRow) const override;
    void fSetCells(int parCol, int parRow, const QString& parText) override;
    int GetRowCount() const override { return int(fFiles.size()); }
    void SetRowCount(int parRows) override;
    int GetColCount() const override { return fCols; }
    void SetColCount(int parCols) override;
    int GetRow() const override { return fRow; }
    void SetRow(int parRow) override { fRow = parRow; }
    int GetCol() const override { return fCol; }
    void SetCol(int parCol) override { fCol = parCol; }
    void InsertaFila(int parRow) override;
    void EsborraFiles(int parPrimera, int parUltima) override;

private:
    QList<QStringList> fFiles;
    int fCols = 0;
    int fRow = 0;
    int fCol = 0;
};

// The footer labels of a sale window, by name (any case). The windows implement it on their
// footer panel; tVQPeuMemoria keeps the texts in memory.
class tVQPeuTPV {
public:
    virtual ~tVQPeuTPV() = default;
    virtual bool TeEtiqueta(const QString& parNom) const = 0;
    virtual QString Text(const QString& parNom) const = 0;
    virtual void PosaText(const QString& parNom, const QString& parText) = 0;
};

class tVQPeuMemoria : public tVQPeuTPV {
public:
    explicit tVQPeuMemoria(const QStringList& parNoms);
    bool TeEtiqueta(const QString& parNom) const override { return fTexts.contains(parNom.toUpper()); }
    QString Text(const QString& parNom) const override { return fTexts.value(parNom.toUpper()); }
    void PosaText(const QString& parNom, const QString& parText) override;

private:
    QHash<QString, QString> fTexts;
};
