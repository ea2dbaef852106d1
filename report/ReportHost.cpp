#include "report/ReportHost.h"

#include "report/frmReport.h"

namespace quorin {

ReportHost::ReportHost(ReportServices services) : services_(std::move(services)) {}

ReportHost::~ReportHost() { CloseReport(); }

CompareReport& ReportHost::NewReport() {
    CloseReport();
    report_ = new frmReport(services_);
    return *report_;
}

void ReportHost::DiscardReport() { CloseReport(); }

void ReportHost::CloseReport() {
    if (!report_) return;
    // Closed and destroyed here, not later: the comparison that follows writes a new result file
    // at the same path, which a late unload would delete.
    report_->close();
    delete report_.data();
}

}  // namespace quorin

namespace quorin {
frmReport* ReportHost::current() const { return report_.data(); }
}  // namespace quorin
