// replaced by the application frame
