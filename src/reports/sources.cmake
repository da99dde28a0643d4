# Sources of the reports: the date-range summary view.
set(REPORTS_SOURCES
  date_range_summary_view.cpp date_range_summary_view.h
  reports_texts.h
)
