#pragma once
// The one Trace Report of the program. The main window owns it and hands it to every comparison;
// closing a report (by the user, a new comparison, or the end of the program) lets go of its
// result database and deletes the file.
#include <QPointer>

#include "compare/CompareSinks.h"
#include "report/ReportServices.h"

namespace quorin {

class frmReport;

class ReportHost : public CompareReportHost {
public:
    explicit ReportHost(ReportServices services);
    ~ReportHost() override;
    ReportHost(const ReportHost&) = delete;
    ReportHost& operator=(const ReportHost&) = delete;

    CompareReport& NewReport() override;
    void DiscardReport() override;

    // The report window, shown or hidden, or none.
    frmReport* current() const;

private:
    void CloseReport();

    ReportServices services_;
    QPointer<frmReport> report_;
};

}  // namespace quorin
